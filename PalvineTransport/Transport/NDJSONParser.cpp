#include "PalvineTransport/Transport/NDJSONParser.h"

#include "PalvineModels/Core/PalvineError.h"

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
        if ((length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) ||
            (length == 4 && (point < 0x10000 || point > 0x10FFFF)))
            return std::nullopt;
        p += length;
        units += length == 4 ? 2 : 1;
    }
    return units;
}

} // namespace

QList<ChatEvent> NDJSONParser::push(quint8 byte)
{
    QByteArrayView input(reinterpret_cast<const char*>(&byte), 1);
    if (m_lines.read(input))
        return parseLine();
    return {};
}

QList<ChatEvent> NDJSONParser::parseLine()
{
    QList<ChatEvent> events;
    parseLine(events);
    return events;
}

void NDJSONParser::parseLine(QList<ChatEvent>& events)
{
    // The line is emptied whatever it gives; its storage stays for the next line.
    struct Emptied {
        NDJSONLineReader& lines;
        ~Emptied() { lines.clearLine(); }
    } emptied{m_lines};
    const QByteArray& line = m_lines.line();
    if (line.isEmpty())
        return;

    // UTF-16 never takes more units than UTF-8 takes bytes: only a longer line needs counting.
    if (line.size() > maximumLineCharacters) {
        const std::optional<qsizetype> length = utf16Length(line);
        if (!length || *length > maximumLineCharacters)
            throw PalvineError::oversizedStream();
    }
    // The line reader keeps spare capacity, so the JSON reader need not copy the line into a padded buffer.
    const bool padded = line.capacity() - line.size() >= coding::ParsedJSON::padding;
    try {
        ChatEvent::appendStreamEvents(m_parsed.parse(line, padded), events, &m_samples);
    } catch (const DecodingError&) {
        // The reader refuses text that is not UTF-8 too; such a line fails the stream as oversized.
        if (!coding::ParsedJSON::isUTF8(line))
            throw PalvineError::oversizedStream();
        throw;
    }
}

} // namespace palvine
