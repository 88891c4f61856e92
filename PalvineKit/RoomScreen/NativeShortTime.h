#pragma once

#include <QDateTime>
#include <QString>

namespace palvine {

// The local time of `moment` in the system's short time style, without seconds where a locale's
// short form has them.
QString nativeShortTime(const QDateTime& moment);

} // namespace palvine
