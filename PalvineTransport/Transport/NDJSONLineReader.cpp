#include "PalvineTransport/Transport/NDJSONLineReader.h"

#include "PalvineModels/Coding/ParsedJSON.h"
#include "PalvineModels/Core/PalvineError.h"

#include <algorithm>
#include <cstring>

namespace palvine {

bool NDJSONLineReader::read(QByteArrayView& input)
{
    if (m_complete)
        clearLine();
    const qsizetype newline = input.indexOf('\n');
    if (newline < 0) {
        append(input);
        input = {};
        return false;
    }
    append(input.first(newline));
    const bool lineFull = m_lineFeedWithinLine && m_line.size() >= m_lineBytes;
    const bool streamFull = m_streamLimit && m_streamBytes >= *m_streamLimit;
    if (lineFull || streamFull)
        throw PalvineError::oversizedStream();
    ++m_streamBytes;
    input = input.sliced(newline + 1);
    m_complete = true;
    return true;
}

void NDJSONLineReader::appendBytes(QByteArrayView part)
{
    // Straight into the kept storage: QByteArray::append goes through its general insert. Spare room
    // past the line lets the JSON reader parse it in place.
    const qsizetype at = m_line.size();
    if (m_line.capacity() < at + part.size() + coding::ParsedJSON::padding)
        m_line.reserve(std::max(at + part.size() + coding::ParsedJSON::padding, 2 * m_line.capacity()));
    m_line.resize(at + part.size());
    std::memcpy(m_line.data() + at, part.data(), size_t(part.size()));
}

void NDJSONLineReader::append(QByteArrayView part)
{
    qint64 room = qint64(m_lineBytes) - m_line.size();
    if (m_streamLimit)
        room = std::min(room, *m_streamLimit - m_streamBytes);
    if (part.size() > room) {
        if (room > 0) {
            appendBytes(part.first(qsizetype(room)));
            m_streamBytes += room;
        }
        throw PalvineError::oversizedStream();
    }
    appendBytes(part);
    m_streamBytes += part.size();
}

} // namespace palvine
