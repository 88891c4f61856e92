#include "PalvineKit/RoomScreen/NativeShortTime.h"

#include <QLocale>
#include <QRegularExpression>

namespace palvine {

QString nativeShortTime(const QDateTime& moment)
{
    const QLocale system = QLocale::system();
    QString format = system.timeFormat(QLocale::ShortFormat);
    format.remove(QRegularExpression(QStringLiteral("[.:]ss?")));
    return system.toString(moment.toLocalTime().time(), format);
}

} // namespace palvine
