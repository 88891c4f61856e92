#pragma once

#include "PalvineModels/Chat/ChatEvent.h"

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

    // One event line as read from the wire (snake-case keys; other members are ignored). A present
    // member must decode, whatever the type; null counts as absent.
    struct E {
        QString type;
        std::optional<QString> text;
        std::optional<QString> pcm; // Base64 of 16-bit little-endian mono PCM at 24 kHz
        std::optional<ChatReply> reply;
        std::optional<ChatBeat2> beat2;
        std::optional<AgentCard> card;

        static const auto& codingFields()
        {
            using coding::field;
            static const auto fields = std::make_tuple(field("type", &E::type), field("text", &E::text),
                                                       field("pcm", &E::pcm), field("reply", &E::reply),
                                                       field("beat2", &E::beat2), field("card", &E::card));
            return fields;
        }
    };

    // Takes one byte. A line feed parses the buffered line and answers its events; any other byte is
    // buffered. Throws PalvineError::oversizedStream (buffer unchanged) for a byte past the line limit,
    // or what parseLine() throws.
    QList<ChatEvent> push(quint8 byte);

    // Takes `bytes` in order exactly as push(byte) one at a time would, handing each completed line's
    // events to `sink` before reading on: when a line fails, the events of the lines before it have
    // already been handed over.
    template <typename Sink>
    void push(QByteArrayView bytes, Sink&& sink);

    // Parses what is left as the last line of a body that does not end with a line feed.
    QList<ChatEvent> finish() { return parseLine(); }

    // Parses the buffer as one line and empties it, whatever the outcome. An empty buffer gives no
    // events. Throws PalvineError::oversizedStream for a line that is not UTF-8 or too long as text,
    // DecodingError for a line that is not an event object, and the failure of its event type.
    QList<ChatEvent> parseLine();

    const QByteArray& buffer() const { return m_buffer; }

private:
    // Appends a part of a line without its line feed; throws at the line limit after filling it.
    void append(QByteArrayView part);

    QByteArray m_buffer;
};

template <typename Sink>
void NDJSONParser::push(QByteArrayView bytes, Sink&& sink)
{
    while (!bytes.isEmpty()) {
        const qsizetype newline = bytes.indexOf('\n');
        if (newline < 0) {
            append(bytes);
            return;
        }
        append(bytes.first(newline));
        for (ChatEvent& event : parseLine())
            sink(std::move(event));
        bytes = bytes.sliced(newline + 1);
    }
}

} // namespace palvine
