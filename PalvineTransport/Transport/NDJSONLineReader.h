#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace palvine {

// Splits the bytes of a newline-delimited stream into lines as they arrive, under the stream's limits.
// A plain value owned by the one task that reads the stream; it keeps only the line being read.
class NDJSONLineReader {
public:
    // A further byte of a line that already holds `lineBytes` fails the stream; the line feed that ends a
    // line counts as such a byte when `lineFeedWithinLine`. With `streamBytes`, a further byte (line
    // feeds included) of a stream that already carried that many fails it too.
    explicit NDJSONLineReader(qsizetype lineBytes, bool lineFeedWithinLine = false,
                              std::optional<qint64> streamBytes = std::nullopt)
        : m_lineBytes(lineBytes), m_lineFeedWithinLine(lineFeedWithinLine), m_streamLimit(streamBytes)
    {
    }

    // Takes the bytes of `input` up to and including its first line feed and drops them from `input`.
    // True when a line feed was taken: line() then holds the whole line, without its line feed, until
    // the next read or clearLine(). Throws PalvineError::oversizedStream at a limit, after taking the
    // bytes before it, exactly as taking one byte at a time would.
    bool read(QByteArrayView& input);

    // The line read so far, or the line just completed.
    const QByteArray& line() const { return m_line; }
    // Empties the line; its storage stays for the next one.
    void clearLine()
    {
        m_line.resize(0);
        m_complete = false;
    }

private:
    void append(QByteArrayView part);
    void appendBytes(QByteArrayView part);

    qsizetype m_lineBytes;
    bool m_lineFeedWithinLine;
    std::optional<qint64> m_streamLimit;
    QByteArray m_line;
    qint64 m_streamBytes = 0;
    bool m_complete = false;
};

} // namespace palvine
