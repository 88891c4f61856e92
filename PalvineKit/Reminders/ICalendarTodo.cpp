#include "PalvineKit/Reminders/ICalendarTodo.h"

#include <QList>

namespace palvine {

namespace {

// Content lines with folded continuations joined (RFC 5545 3.1).
QList<QByteArray> unfolded(const QByteArray& calendar)
{
    QList<QByteArray> lines;
    for (QByteArray line : calendar.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t')))
            lines.last().append(line.mid(1));
        else
            lines.append(line);
    }
    return lines;
}

QByteArray nameOf(const QByteArray& line)
{
    const auto end = std::min(line.indexOf(':') < 0 ? line.size() : line.indexOf(':'),
                              line.indexOf(';') < 0 ? line.size() : line.indexOf(';'));
    return line.left(end).toUpper();
}

QByteArray valueOf(const QByteArray& line)
{
    return line.mid(line.indexOf(':') + 1).trimmed();
}

// The lines inside the first VTODO.
QList<QByteArray> todoLines(const QByteArray& calendar)
{
    QList<QByteArray> inside;
    bool inTodo = false;
    int depth = 0;
    for (const auto& line : unfolded(calendar)) {
        const auto name = nameOf(line);
        if (!inTodo) {
            inTodo = name == "BEGIN" && valueOf(line).toUpper() == "VTODO";
            continue;
        }
        if (name == "BEGIN")
            ++depth;
        if (name == "END") {
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        if (depth == 0)
            inside.append(line);
    }
    return inside;
}

QByteArray escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(','))
            out += QLatin1Char('\\') + c;
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c != QLatin1Char('\r'))
            out += c;
    }
    return out.toUtf8();
}

// Lines longer than 75 octets are folded without splitting a UTF-8 sequence.
QByteArray folded(const QByteArray& line)
{
    QByteArray out;
    int start = 0;
    int limit = 75;
    while (line.size() - start > limit) {
        int cut = start + limit;
        while (cut > start && (static_cast<unsigned char>(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(start, cut - start) + "\r\n ";
        start = cut;
        limit = 74;
    }
    return out + line.mid(start) + "\r\n";
}

QByteArray utcText(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

} // namespace

bool ICalendarTodo::isTodo(const QByteArray& calendar)
{
    for (const auto& line : unfolded(calendar))
        if (nameOf(line) == "BEGIN" && valueOf(line).toUpper() == "VTODO")
            return true;
    return false;
}

bool ICalendarTodo::isCompleted(const QByteArray& calendar)
{
    for (const auto& line : todoLines(calendar)) {
        const auto name = nameOf(line);
        if ((name == "STATUS" && valueOf(line).toUpper() == "COMPLETED") || name == "COMPLETED")
            return true;
    }
    return false;
}

QByteArray ICalendarTodo::completionLines(const QByteArray& calendar)
{
    QByteArray kept;
    for (const auto& line : todoLines(calendar)) {
        const auto name = nameOf(line);
        if (name == "STATUS" || name == "COMPLETED" || name == "PERCENT-COMPLETE")
            kept += folded(line);
    }
    return kept;
}

QByteArray ICalendarTodo::write(const Fields& fields, const QDateTime& stamp)
{
    QByteArray out = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Palvine//Reminders//EN\r\nBEGIN:VTODO\r\n";
    out += folded("UID:" + escaped(fields.uid));
    out += "DTSTAMP:" + utcText(stamp) + "\r\n";
    out += folded("SUMMARY:" + escaped(fields.summary));
    out += folded("DESCRIPTION:" + escaped(fields.description));
    out += "DUE:" + utcText(fields.due) + "\r\n";
    out += fields.keptCompletion.isEmpty() ? QByteArray("STATUS:NEEDS-ACTION\r\n") : fields.keptCompletion;
    out += "BEGIN:VALARM\r\nACTION:DISPLAY\r\n";
    out += folded("DESCRIPTION:" + escaped(fields.summary));
    out += "TRIGGER;VALUE=DATE-TIME:" + utcText(fields.due) + "\r\nEND:VALARM\r\n";
    out += "END:VTODO\r\nEND:VCALENDAR\r\n";
    return out;
}

} // namespace palvine
