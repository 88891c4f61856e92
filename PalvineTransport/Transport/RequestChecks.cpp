#include "PalvineTransport/Transport/RequestChecks.h"

#include <QTextBoundaryFinder>

namespace palvine {

bool RequestChecks::isIdentifier(const QString& text, bool colon, qsizetype maxLength)
{
    if (text.isEmpty() || (maxLength > 0 && text.size() > maxLength))
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                             u == u'_' || u == u'-' || (colon && u == u':');
        if (!allowed)
            return false;
    }
    return true;
}

qsizetype RequestChecks::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString RequestChecks::prefix(const QString& text, qsizetype count)
{
    if (count <= 0)
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype position = 0;
    while (seen < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        position = next;
        ++seen;
    }
    return text.left(position);
}

int RequestChecks::utcOffsetMinutes(const QDateTime& moment)
{
    // Integer division truncates toward zero, as the service expects for zones off the half hour.
    return moment.toLocalTime().offsetFromUtc() / 60;
}

} // namespace palvine
