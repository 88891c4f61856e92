#include "PalvineModels/Chat/ChatEvent.h"

#include "PalvineModels/Core/PalvineError.h"

namespace palvine {

namespace {

// The members of a stream object that any event reads; a present member must decode whatever the type.
struct StreamObject {
    QString type;
    std::optional<QString> text;
    std::optional<QString> pcm;
    std::optional<ChatReply> reply;
    std::optional<ChatBeat2> beat2;
    std::optional<AgentCard> card;

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields = std::make_tuple(field("type", &StreamObject::type), field("text", &StreamObject::text),
                                                   field("pcm", &StreamObject::pcm), field("reply", &StreamObject::reply),
                                                   field("beat2", &StreamObject::beat2), field("card", &StreamObject::card));
        return fields;
    }
};

bool isBase64Character(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/';
}

// Standard alphabet, padded to whole quads; white space or any other character is refused.
std::optional<QByteArray> strictBase64(const QString& text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    if (text.endsWith(QLatin1String("==")))
        padding = 2;
    else if (text.endsWith(u'='))
        padding = 1;
    for (qsizetype i = 0; i < text.size() - padding; ++i) {
        if (!isBase64Character(text.at(i)))
            return std::nullopt;
    }
    const auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}

template <typename T>
T required(std::optional<T> member)
{
    if (!member)
        throw PalvineError::invalidResponse();
    return std::move(*member);
}

} // namespace

QList<ChatEvent> ChatEvent::fromStreamObject(const JSONValue& object)
{
    StreamObject line = coding::decode<StreamObject>(object, coding::wire);
    const QString& type = line.type;

    if (type == QLatin1String("agent_card"))
        return {agentCard(required(std::move(line.card)))};
    if (type == QLatin1String("reaction")) {
        // A cue that does not read or is not valid drops the object without failing the stream.
        const auto cue = coding::tryDecode<ChatReactionCue>(object, coding::wire);
        if (cue && cue->isValid())
            return {reaction(*cue)};
        return {};
    }
    if (type == QLatin1String("say_open"))
        return {opened(), speechAdmitted()};
    if (type == QLatin1String("say_delta"))
        return {delta(line.text.value_or(QString()))};
    if (type == QLatin1String("audio")) {
        const auto samples = line.pcm ? strictBase64(*line.pcm) : std::nullopt;
        if (!samples)
            throw PalvineError::invalidPCM();
        return {audio(*samples)};
    }
    if (type == QLatin1String("audio_abort"))
        return {audioAbort()};
    if (type == QLatin1String("audio_end"))
        return {audioEnd()};
    if (type == QLatin1String("reply"))
        return {reply(required(std::move(line.reply)))};
    if (type == QLatin1String("beat2"))
        return {beat2(required(std::move(line.beat2)))};
    if (type == QLatin1String("complete"))
        return {complete(required(std::move(line.reply)))};
    if (type == QLatin1String("error"))
        throw PalvineError::invalidResponse();
    return {};
}

} // namespace palvine
