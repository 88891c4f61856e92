#pragma once

#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Coding/ParsedJSON.h"
#include "PalvineTransport/Transport/NDJSONLineReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace palvine {

// Turns the bytes of a chat reply stream, as they arrive, into events: one JSON object per line.
// A plain value owned by the one task that reads the reply; it keeps only the unfinished line.
class NDJSONParser {
public:
    // A further byte of a line that already holds this many fails the stream.
    static constexpr qsizetype maximumLineBytes = 4'000'000;
    // A longer line (as UTF-16 text) fails the stream when it is parsed.
    static constexpr qsizetype maximumLineCharacters = 1'000'000;

    // Takes one byte. A line feed parses the buffered line and answers its events; any other byte is
    // buffered. Throws PalvineError::oversizedStream (buffer unchanged) for a byte past the line limit,
    // or what parseLine() throws.
    QList<ChatEvent> push(quint8 byte);

    // Takes `bytes` in order exactly as push(byte) one at a time would, handing each completed line's
    // events to `sink` before reading on: when a line fails, the events of the lines before it have
    // already been handed over.
    template <typename Sink> void push(QByteArrayView bytes, Sink&& sink);

    // Parses what is left as the last line of a body that does not end with a line feed.
    QList<ChatEvent> finish() { return parseLine(); }

    // Parses the buffer as one line and empties it, whatever the outcome. An empty buffer gives no
    // events. Throws PalvineError::oversizedStream for a line that is not UTF-8 or too long as text,
    // DecodingError for a line that is not an event object, and the failure of its event type
    // (ChatEvent::fromStreamObject).
    QList<ChatEvent> parseLine();

    const QByteArray& buffer() const { return m_lines.line(); }

private:
    // parseLine() with the events appended to `events`.
    void parseLine(QList<ChatEvent>& events);

    NDJSONLineReader m_lines{maximumLineBytes};
    QList<ChatEvent> m_events;   // a line's events on their way to the sink; its storage serves every line
    coding::ParsedJSON m_parsed; // its buffers serve every line
    QByteArray m_samples;        // audio samples, decoded in place once the last line's event is gone
};

template <typename Sink> void NDJSONParser::push(QByteArrayView bytes, Sink&& sink)
{
    while (m_lines.read(bytes)) {
        m_events.clear();
        parseLine(m_events);
        for (ChatEvent& event : m_events)
            sink(std::move(event));
    }
}

} // namespace palvine
