#pragma once

#include "PalvineModels/Agent/AgentCard.h"
#include "PalvineModels/Chat/ChatBeat2.h"
#include "PalvineModels/Chat/ChatReaction.h"
#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/Coding/ParsedJSON.h"
#include "PalvineModels/JSONValue.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <variant>

namespace palvine {

// One event of the companion's reply stream. A plain value: it owns its payload and is made only
// in memory, from the stream.
class ChatEvent {
public:
    enum class Case {
        agentCard,
        reaction,
        beat2,
        delta,
        audio,
        reply,
        complete,
        opened,
        speechAdmitted,
        audioAbort,
        audioEnd
    };

    static ChatEvent agentCard(AgentCard card)
    {
        return ChatEvent(Case::agentCard, std::make_shared<const AgentCard>(std::move(card)));
    }
    static ChatEvent reaction(ChatReactionCue cue) { return ChatEvent(Case::reaction, std::move(cue)); }
    static ChatEvent beat2(ChatBeat2 beat) { return ChatEvent(Case::beat2, std::move(beat)); }
    static ChatEvent delta(QString text) { return ChatEvent(Case::delta, std::move(text)); }
    static ChatEvent audio(QByteArray samples) { return ChatEvent(Case::audio, std::move(samples)); }
    static ChatEvent reply(ChatReply reply)
    {
        return ChatEvent(Case::reply, std::make_shared<const ChatReply>(std::move(reply)));
    }
    static ChatEvent complete(ChatReply reply)
    {
        return ChatEvent(Case::complete, std::make_shared<const ChatReply>(std::move(reply)));
    }
    static ChatEvent opened() { return ChatEvent(Case::opened, std::monostate()); }
    static ChatEvent speechAdmitted() { return ChatEvent(Case::speechAdmitted, std::monostate()); }
    static ChatEvent audioAbort() { return ChatEvent(Case::audioAbort, std::monostate()); }
    static ChatEvent audioEnd() { return ChatEvent(Case::audioEnd, std::monostate()); }

    // The events of one object of the reply stream, in stream order: none for an unknown type or an
    // invalid reaction cue, two for "say_open". Throws DecodingError for an object that does not read
    // as an event line, PalvineError::invalidResponse for a missing payload or an "error" line, and
    // PalvineError::invalidPCM for audio that is not padded standard Base64.
    static QList<ChatEvent> fromStreamObject(const JSONValue& object);
    // The same for an object already parsed, as the stream parser reads it.
    static QList<ChatEvent> fromStreamObject(const coding::JSONNode& object);
    // The same events appended to `events` (nothing is appended when it throws). Audio samples are
    // decoded into `samples` when given, reusing its storage once no event shares it.
    static void appendStreamEvents(const coding::JSONNode& object, QList<ChatEvent>& events,
                                   QByteArray* samples = nullptr);

    Case kind() const { return m_case; }

    // The payload of the case that carries it; null for every other case.
    const AgentCard* card() const { return shared<AgentCard>(); }
    const ChatReactionCue* cue() const { return std::get_if<ChatReactionCue>(&m_payload); }
    const ChatBeat2* beat() const { return std::get_if<ChatBeat2>(&m_payload); }
    const QString* text() const { return std::get_if<QString>(&m_payload); }
    const QByteArray* samples() const { return std::get_if<QByteArray>(&m_payload); }
    // The reply of both `reply` and `complete`.
    const ChatReply* chatReply() const { return shared<ChatReply>(); }

private:
    // Large payloads are shared, not held inline: an event stays small however big its reply.
    using Payload = std::variant<std::monostate, std::shared_ptr<const AgentCard>, ChatReactionCue, ChatBeat2, QString,
                                 QByteArray, std::shared_ptr<const ChatReply>>;

    ChatEvent(Case kind, Payload payload) : m_case(kind), m_payload(std::move(payload)) {}

    template <typename T> const T* shared() const
    {
        const auto* held = std::get_if<std::shared_ptr<const T>>(&m_payload);
        return held ? held->get() : nullptr;
    }

    Case m_case;
    Payload m_payload;
};

} // namespace palvine
