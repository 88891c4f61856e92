#pragma once

#include "PalvineModels/Chat/ChatBeat2.h"
#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Chat/ChatMessage.h"
#include "PalvineModels/Chat/ChatReaction.h"
#include "PalvineModels/Chat/ChatReply.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// The fold of one chat turn's stream into the companion's message. The message keeps one identifier
// for the whole turn, so a second beat arriving after the reply lands in the message already shown.
class ChatTurnState {
public:
    ChatTurnState();

    // Folds one event of the turn's stream; events that do not apply are ignored.
    void consume(const ChatEvent& event);

    // The companion's message for this turn; absent until the turn is complete.
    std::optional<ChatMessage> message() const;
    // `conversation` with this turn's message appended, or merged into the first message with its id.
    QList<ChatMessage> merging(const QList<ChatMessage>& conversation) const;

    const std::optional<ChatReply>& reply() const { return m_reply; }
    const std::optional<ChatBeat2>& beat2() const { return m_beat2; }
    bool isComplete() const { return m_isComplete; }
    const std::optional<ChatReactionCue>& earlyReaction() const { return m_earlyReaction; }

private:
    std::optional<ChatReply> m_reply;
    std::optional<ChatBeat2> m_beat2;
    bool m_isComplete = false;
    std::optional<ChatReactionCue> m_earlyReaction;
    QString m_fallbackID;
};

} // namespace palvine
