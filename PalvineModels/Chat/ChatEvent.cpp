#include "PalvineModels/Chat/ChatEvent.h"

#include "PalvineModels/Core/PalvineError.h"

#include <array>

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
        static const auto fields =
            std::make_tuple(field("type", &StreamObject::type), field("text", &StreamObject::text),
                            field("pcm", &StreamObject::pcm), field("reply", &StreamObject::reply),
                            field("beat2", &StreamObject::beat2), field("card", &StreamObject::card));
        return fields;
    }
};

constexpr std::array<qint8, 128> base64Values = [] {
    std::array<qint8, 128> values{};
    values.fill(-1);
    for (int i = 0; i < 26; ++i) {
        values['A' + i] = qint8(i);
        values['a' + i] = qint8(26 + i);
    }
    for (int i = 0; i < 10; ++i)
        values['0' + i] = qint8(52 + i);
    values['+'] = 62;
    values['/'] = 63;
    return values;
}();

// Standard alphabet, padded to whole groups of four; white space or any other character is refused.
// Decoded in one pass: audio lines carry most of a spoken reply's bytes.
std::optional<QByteArray> strictBase64(const QString& text)
{
    const qsizetype length = text.size();
    if (length % 4 != 0)
        return std::nullopt;
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype padding = 0;
    if (length > 0 && units[length - 1] == u'=')
        padding = length > 1 && units[length - 2] == u'=' ? 2 : 1;

    QByteArray bytes(length / 4 * 3 - padding, Qt::Uninitialized);
    char* out = bytes.data();
    const auto value = [](char16_t unit) { return unit < 128 ? base64Values[unit] : qint8(-1); };
    const qsizetype whole = padding ? length - 4 : length;
    for (qsizetype i = 0; i < whole; i += 4) {
        const int a = value(units[i]), b = value(units[i + 1]), c = value(units[i + 2]), d = value(units[i + 3]);
        if ((a | b | c | d) < 0)
            return std::nullopt;
        const quint32 group = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6) | quint32(d);
        *out++ = char(group >> 16);
        *out++ = char(group >> 8);
        *out++ = char(group);
    }
    if (padding) {
        const qsizetype i = length - 4;
        const int a = value(units[i]), b = value(units[i + 1]);
        const int c = padding == 1 ? value(units[i + 2]) : 0;
        if ((a | b | c) < 0)
            return std::nullopt;
        const quint32 group = (quint32(a) << 18) | (quint32(b) << 12) | (quint32(c) << 6);
        *out++ = char(group >> 16);
        if (padding == 1)
            *out++ = char(group >> 8);
    }
    return bytes;
}

template <typename T> T required(std::optional<T> member)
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
        std::optional<QByteArray> samples = line.pcm ? strictBase64(*line.pcm) : std::nullopt;
        if (!samples)
            throw PalvineError::invalidPCM();
        return {audio(std::move(*samples))};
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
