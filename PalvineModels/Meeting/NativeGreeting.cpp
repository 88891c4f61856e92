#include "PalvineModels/Meeting/NativeGreeting.h"

#include <algorithm>

namespace palvine {

QList<ChatMessage> NativeGreeting::merging(const QList<ChatMessage>& messages, bool first) const
{
    if (!messageId || !say || say->isEmpty())
        return messages;
    const bool present = std::any_of(messages.begin(), messages.end(),
                                     [&](const ChatMessage& message) { return message.id == *messageId; });
    if (present)
        return messages;
    ChatMessage greeting;
    greeting.id = *messageId;
    greeting.role = QStringLiteral("pet");
    greeting.content = *say;
    greeting.source = first ? QStringLiteral("first_greeting") : QStringLiteral("greeting");
    QList<ChatMessage> result;
    result.reserve(messages.size() + 1);
    if (first)
        result.append(greeting);
    result.append(messages);
    if (!first)
        result.append(greeting);
    return result;
}

} // namespace palvine

namespace palvine {

const auto& NativeGreeting::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("say", &NativeGreeting::say), field("receipt", &NativeGreeting::receipt),
                        field("messageId", &NativeGreeting::messageId));
    return fields;
}

PALVINE_CODING_DEFINE(NativeGreeting);

} // namespace palvine
