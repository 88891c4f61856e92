#pragma once

#include <QByteArray>
#include <QString>

namespace palvine::companionrequests {

// Whether `text` is a service identifier: one or more ASCII letters, digits, "_", ":" or "-", and
// nothing else (a final line break included).
inline bool isServiceIdentifier(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                             u == u'_' || u == u':' || u == u'-';
        if (!allowed)
            return false;
    }
    return true;
}

// A refused answer's body as text: invalid UTF-8 becomes replacement characters, never an absent text.
inline QString lenientText(const QByteArray& body)
{
    return QString::fromUtf8(body);
}

} // namespace palvine::companionrequests
