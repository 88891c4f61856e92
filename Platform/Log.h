#pragma once

#include <QLoggingCategory>

// One logging category per subsystem and category ("palvine.<subsystem>.<category>").
// Messages are an event word followed by key=value pairs: qCInfo(logStartup) << "launch ms=" << ms;
#define PALVINE_LOG_CATEGORY(name, subsystem, category) Q_LOGGING_CATEGORY(name, "palvine." subsystem "." category)
#define PALVINE_DECLARE_LOG_CATEGORY(name) Q_DECLARE_LOGGING_CATEGORY(name)
