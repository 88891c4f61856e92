#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace palvine {

// The options of a picker: (identifier, title) in display order.
using NativeOptions = QList<QPair<QString, QString>>;

} // namespace palvine
