#pragma once

#include <QString>
#include <optional>

namespace palvine {

// The small records of the chat screen: a finished voice call, a suggested topic, an attached photo.

// A finished voice call in the conversation, identified by `id`. Only calls of at least 30 seconds
// keep their follow-up line; a negative length counts as 0.
class NativeChatCall {
public:
    NativeChatCall(QString id, qint64 seconds, std::optional<QString> followUp, std::optional<QString> afterMessageID);

    const QString& id() const { return m_id; }
    qint64 seconds() const { return m_seconds; }
    const std::optional<QString>& followUp() const { return m_followUp; }
    const std::optional<QString>& afterMessageID() const { return m_afterMessageID; }

    // "m:ss", whole minutes and two-digit seconds.
    QString duration() const;

    bool operator==(const NativeChatCall&) const = default;

private:
    QString m_id;
    qint64 m_seconds = 0;
    std::optional<QString> m_followUp;
    std::optional<QString> m_afterMessageID;
};

// A suggested topic of conversation, identified by `id`.
struct NativeChatTopic {
    QString id;
    QString text;

    bool operator==(const NativeChatTopic&) const = default;
};

// A photo attached to a chat turn: its upload key and the request that uploaded it.
struct NativeChatPhoto {
    QString key;
    QString requestID;

    bool operator==(const NativeChatPhoto&) const = default;
};

} // namespace palvine
