#include "PalvineModels/Chat/ChatEvent.h"

#include "PalvineModels/Coding/StrictBase64.h"
#include "PalvineModels/Core/PalvineError.h"

#include <array>

namespace palvine {

namespace {

// A text member read as its UTF-8 bytes, valid while the parse lives: the type is only compared and
// the audio samples are decoded straight from the line.
struct StreamText {
    std::string_view utf8;
};

// The members of a stream object that any event reads; a present member must decode whatever the type.
struct StreamObject {
    StreamText type;
    std::optional<QString> text;
    std::optional<StreamText> pcm;
    std::optional<ChatReply> reply;
    std::optional<ChatBeat2> beat2;
    std::optional<AgentCard> card;

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("type", &StreamObject::type), field("text", &StreamObject::text),
                            field("pcm", &StreamObject::pcm), field("reply", &StreamObject::reply),
                            field("beat2", &StreamObject::beat2), field("card", &StreamObject::card));
        return fields;
    }
};

template <typename T> T required(std::optional<T> member)
{
    if (!member)
        throw PalvineError::invalidResponse();
    return std::move(*member);
}

} // namespace

namespace coding {
template <> struct Coder<StreamText> {
    static StreamText decode(const JSONNode& json, const Options&)
    {
        if (json.kind != JSONNode::Kind::string)
            detail::typeMismatch("a string");
        return StreamText{json.string()};
    }
};
} // namespace coding

QList<ChatEvent> ChatEvent::fromStreamObject(const JSONValue& object)
{
    return coding::ParsedJSON::with(coding::bytesOf(object),
                                    [](const coding::JSONNode& root) { return fromStreamObject(root); });
}

void ChatEvent::appendStreamEvents(const coding::JSONNode& object, QList<ChatEvent>& events, QByteArray* samples)
{
    StreamObject line = coding::decodeValue<StreamObject>(object, coding::wire);
    const std::string_view type = line.type.utf8;

    if (type == "agent_card")
        return events.append(agentCard(required(std::move(line.card))));
    if (type == "reaction") {
        // A cue that does not read or is not valid drops the object without failing the stream.
        try {
            const auto cue = coding::decodeValue<ChatReactionCue>(object, coding::wire);
            if (cue.isValid())
                events.append(reaction(cue));
        } catch (const DecodingError&) {
        }
        return;
    }
    if (type == "say_open") {
        events.append(opened());
        events.append(speechAdmitted());
        return;
    }
    if (type == "say_delta")
        return events.append(delta(std::move(line.text).value_or(QString())));
    if (type == "audio") {
        QByteArray fresh;
        QByteArray& decoded = samples ? *samples : fresh;
        if (!line.pcm || !decodeStrictBase64(line.pcm->utf8, decoded))
            throw PalvineError::invalidPCM();
        return events.append(audio(decoded));
    }
    if (type == "audio_abort")
        return events.append(audioAbort());
    if (type == "audio_end")
        return events.append(audioEnd());
    if (type == "reply")
        return events.append(reply(required(std::move(line.reply))));
    if (type == "beat2")
        return events.append(beat2(required(std::move(line.beat2))));
    if (type == "complete")
        return events.append(complete(required(std::move(line.reply))));
    if (type == "error")
        throw PalvineError::invalidResponse();
}

QList<ChatEvent> ChatEvent::fromStreamObject(const coding::JSONNode& object)
{
    QList<ChatEvent> events;
    appendStreamEvents(object, events);
    return events;
}

} // namespace palvine
