#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace palvine {

// The date line at the top of the room and of the rooms list: month, day and weekday.
class NativeRoomDayHeader {
public:
    NativeRoomDayHeader() = delete;

    static QString dateLine(const QDateTime& date, const QString& locale, const QTimeZone& timeZone);
};

} // namespace palvine
