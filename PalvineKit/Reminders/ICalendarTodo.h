#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace palvine {

// The few iCalendar (RFC 5545) rules the reminder folder needs: reading a VTODO's completion and
// writing one to-do with a due time and one alarm.
class ICalendarTodo {
public:
    struct Fields {
        QString uid;
        QString summary;
        QString description;
        QDateTime due;
        // Completion lines ("STATUS:COMPLETED", "COMPLETED:...") kept from the copy being replaced.
        QByteArray keptCompletion;
    };

    ICalendarTodo() = delete;

    // True when the text holds a VTODO.
    static bool isTodo(const QByteArray& calendar);
    static bool isCompleted(const QByteArray& calendar);
    // The completion lines of a VTODO, to carry over into a rewrite.
    static QByteArray completionLines(const QByteArray& calendar);
    static QByteArray write(const Fields& fields, const QDateTime& stamp);
};

} // namespace palvine
