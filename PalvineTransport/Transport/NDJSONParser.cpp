#include "PalvineTransport/Transport/NDJSONParser.h"

#include "PalvineModels/Core/PalvineError.h"

#include <array>
#include <cstring>

namespace palvine {

namespace {

// The length in UTF-16 code units of valid UTF-8, or absent for anything else (overlong forms,
// surrogates, code points past U+10FFFF, cut sequences). ASCII runs are checked eight bytes at a time.
std::optional<qsizetype> utf16Length(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    qsizetype units = 0;
    while (p < end) {
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                p += 8;
                units += 8;
                continue;
            }
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            ++units;
            continue;
        }
        int length;
        char32_t point;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (end - p < length)
            return std::nullopt;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return std::nullopt;
            point = (point << 6) | (p[i] & 0x3F);
        }
        if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF)))
            || (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
            return std::nullopt;
        p += length;
        units += length == 4 ? 2 : 1;
    }
    return units;
}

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

template <typename T>
T required(std::optional<T> member)
{
    if (!member)
        throw PalvineError::invalidResponse();
    return std::move(*member);
}

} // namespace

QList<ChatEvent> NDJSONParser::push(quint8 byte)
{
    if (byte == '\n')
        return parseLine();
    append(QByteArrayView(reinterpret_cast<const char*>(&byte), 1));
    return {};
}

void NDJSONParser::append(QByteArrayView part)
{
    const qsizetype room = maximumLineBytes - m_buffer.size();
    if (part.size() > room) {
        // The bytes up to the limit are taken, as one byte at a time would take them.
        if (room > 0)
            m_buffer.append(part.first(room));
        throw PalvineError::oversizedStream();
    }
    m_buffer.append(part);
}

QList<ChatEvent> NDJSONParser::parseLine()
{
    if (m_buffer.isEmpty())
        return {};
    // The buffer is emptied whatever the line gives; its storage stays for the next line.
    struct Emptied {
        QByteArray& buffer;
        ~Emptied() { buffer.resize(0); }
    } emptied{m_buffer};

    const std::optional<qsizetype> length = utf16Length(m_buffer);
    if (!length || *length > maximumLineCharacters)
        throw PalvineError::oversizedStream();
    const JSONValue object = JSONValue::decode(m_buffer);
    E line = coding::decode<E>(object, coding::wire);
    const QString& type = line.type;

    if (type == QLatin1String("say_delta"))
        return {ChatEvent::delta(line.text.value_or(QString()))};
    if (type == QLatin1String("audio")) {
        std::optional<QByteArray> samples = line.pcm ? strictBase64(*line.pcm) : std::nullopt;
        if (!samples)
            throw PalvineError::invalidPCM();
        return {ChatEvent::audio(std::move(*samples))};
    }
    if (type == QLatin1String("say_open"))
        return {ChatEvent::opened(), ChatEvent::speechAdmitted()};
    if (type == QLatin1String("reaction")) {
        // A cue that does not read or is not valid drops the line without failing the stream.
        const std::optional<ChatReactionCue> cue = coding::tryDecode<ChatReactionCue>(object, coding::wire);
        if (cue && cue->isValid())
            return {ChatEvent::reaction(*cue)};
        return {};
    }
    if (type == QLatin1String("agent_card"))
        return {ChatEvent::agentCard(required(std::move(line.card)))};
    if (type == QLatin1String("audio_abort"))
        return {ChatEvent::audioAbort()};
    if (type == QLatin1String("audio_end"))
        return {ChatEvent::audioEnd()};
    if (type == QLatin1String("reply"))
        return {ChatEvent::reply(required(std::move(line.reply)))};
    if (type == QLatin1String("beat2"))
        return {ChatEvent::beat2(required(std::move(line.beat2)))};
    if (type == QLatin1String("complete"))
        return {ChatEvent::complete(required(std::move(line.reply)))};
    if (type == QLatin1String("error"))
        throw PalvineError::invalidResponse(); // no member of the line is read for a message
    return {};
}

} // namespace palvine
