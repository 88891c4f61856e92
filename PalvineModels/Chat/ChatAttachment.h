#pragma once

#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/JSONValue.h"

#include <QHash>
#include <QString>
#include <optional>

namespace palvine {

// The typed reading of a chat message's open attachment: a remembered moment, a photo from the
// companion's life, a song, or an invitation to one of the daily tools. An attachment that does not
// read as one of these is not shown.
struct ChatAttachment {
    enum class Kind { memory, photo, tool, song };

    Kind kind = Kind::memory;
    std::optional<QString> sourceID;
    std::optional<QString> text;
    std::optional<QString> date;
    std::optional<QString> tool;
    std::optional<QString> shareID;

    static std::optional<ChatAttachment> from(const std::optional<JSONValue>& attachment);

    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRawValue(const QString& text);

    bool operator==(const ChatAttachment&) const = default;
};

inline size_t qHash(ChatAttachment::Kind kind, size_t seed = 0)
{
    return qHash(ChatAttachment::rawValue(kind), seed);
}

// The message's attachment as a typed attachment, when it reads as one.
inline std::optional<ChatAttachment> typedAttachment(const ChatMessage& message)
{
    return ChatAttachment::from(message.attachment);
}

} // namespace palvine
