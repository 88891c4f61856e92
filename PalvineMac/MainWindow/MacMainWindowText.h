#pragma once

#include <QString>

namespace palvine {

// The main window's text of a key: the application's own table, then the shared copy, then the key.
QString localizedMacText(const QString& key);

} // namespace palvine
