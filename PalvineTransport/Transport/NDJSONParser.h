#pragma once

#include "PalvineModels/Chat/ChatEvent.h"

#include <QByteArray>
#include <QList>

namespace palvine {

// Turns the bytes of a chat reply stream into events, one line of JSON at a time.
class NDJSONParser {
public:
    static constexpr qsizetype maximumLineBytes = 4'000'000;
    static constexpr qsizetype maximumLineCharacters = 1'000'000;

    // A line feed reads the buffered line; any other byte is buffered. Throws
    // PalvineError::oversizedStream when a line grows past its limit.
    QList<ChatEvent> feed(char byte);
    // Reads the buffered line (none gives no events) and always leaves the buffer empty.
    QList<ChatEvent> flush();

    const QByteArray& buffer() const { return m_buffer; }

private:
    QByteArray m_buffer;
};

} // namespace palvine
