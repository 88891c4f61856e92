#include "PalvineModels/ChatTurn/ChatTurnState.h"

namespace palvine {

namespace {

template <typename T> std::optional<T> firstPresent(const std::optional<T>& first, const std::optional<T>& second)
{
    return first ? first : second;
}

// An existing message (kept as shown) merged with the same turn's newer message.
ChatMessage merged(const ChatMessage& existing, const ChatMessage& incoming)
{
    ChatMessage result = existing; // versions, pinnedMemoryId, call, id, role, content, createdAt, feedback
    result.memorySource = firstPresent(existing.memorySource, incoming.memorySource);
    result.action = firstPresent(existing.action, incoming.action);
    result.attachment = firstPresent(existing.attachment, incoming.attachment);
    result.feel = firstPresent(existing.feel, incoming.feel);
    result.feelIntensity = firstPresent(existing.feelIntensity, incoming.feelIntensity);
    result.reaction = firstPresent(existing.reaction, incoming.reaction);
    result.source = firstPresent(existing.source, incoming.source);
    result.say2 = firstPresent(incoming.say2, existing.say2);
    result.linkCard = firstPresent(incoming.linkCard, existing.linkCard);
    result.weatherCard = firstPresent(incoming.weatherCard, existing.weatherCard);
    result.crisis = firstPresent(incoming.crisis, existing.crisis);
    result.relationshipProposal = firstPresent(incoming.relationshipProposal, existing.relationshipProposal);
    return result;
}

} // namespace

ChatTurnState::ChatTurnState() : m_fallbackID(ChatMessage::newLocalID()) {}

void ChatTurnState::consume(const ChatEvent& event)
{
    switch (event.kind()) {
    case ChatEvent::Case::reaction:
        if (!m_isComplete && event.cue() && event.cue()->isValid())
            m_earlyReaction = *event.cue();
        break;
    case ChatEvent::Case::beat2:
        if (m_isComplete && !m_beat2 && event.beat())
            m_beat2 = *event.beat();
        break;
    case ChatEvent::Case::reply:
        if (!m_isComplete && event.chatReply())
            m_reply = *event.chatReply();
        break;
    case ChatEvent::Case::complete:
        if (!m_isComplete && event.chatReply()) {
            m_reply = *event.chatReply();
            m_beat2 = m_reply->beat2;
            m_isComplete = true;
        }
        break;
    default:
        break;
    }
}

std::optional<ChatMessage> ChatTurnState::message() const
{
    if (!m_isComplete || !m_reply)
        return std::nullopt;
    const ChatReply& reply = *m_reply;
    ChatMessage message;
    message.memorySource = reply.memorySource;
    message.id = reply.messageId.value_or(m_fallbackID);
    message.role = QStringLiteral("pet");
    message.content = reply.displayText();
    message.action = reply.action;
    if (m_beat2) {
        message.say2 = m_beat2->say2;
        message.linkCard = m_beat2->linkCard;
        message.weatherCard = m_beat2->weatherCard;
    }
    message.attachment = reply.attachment;
    message.feel = reply.feel;
    if (m_earlyReaction && reply.feel && *reply.feel == m_earlyReaction->feel)
        message.feelIntensity = m_earlyReaction->intensity;
    message.reaction = reply.reaction;
    message.crisis = reply.isCrisis();
    message.relationshipProposal = reply.relationshipProposal;
    if (reply.messageId)
        message.source = reply.source;
    return message;
}

QList<ChatMessage> ChatTurnState::merging(const QList<ChatMessage>& conversation) const
{
    const std::optional<ChatMessage> incoming = message();
    if (!incoming)
        return conversation;
    QList<ChatMessage> result = conversation;
    for (ChatMessage& existing : result) {
        if (existing.id == incoming->id) {
            existing = merged(existing, *incoming);
            return result;
        }
    }
    result.append(*incoming);
    return result;
}

} // namespace palvine
