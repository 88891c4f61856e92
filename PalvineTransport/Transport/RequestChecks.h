#pragma once

#include <QDateTime>
#include <QString>

namespace palvine {

// The checks and shapes that endpoint operations apply to what they put into a request.
class RequestChecks {
public:
    RequestChecks() = delete;

    // ASCII letters, digits, "_", "-" and, with `colon`, ":"; at least one character and, when
    // `maxLength` is positive, at most that many. Nothing else passes (no line feed at the end either).
    static bool isIdentifier(const QString& text, bool colon, qsizetype maxLength = 0);

    // User-perceived characters: an emoji or a letter with its marks counts once.
    static qsizetype characterCount(const QString& text);
    // The first `count` user-perceived characters of `text`.
    static QString prefix(const QString& text, qsizetype count);

    // The local time zone's offset from UTC at `moment`, in whole minutes (truncated), positive east.
    static int utcOffsetMinutes(const QDateTime& moment);
};

} // namespace palvine
