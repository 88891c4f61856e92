#include "PalvineTransport/Transport/NDJSONLineReader.h"

#include "PalvineModels/Core/PalvineError.h"

#include <gtest/gtest.h>

#include <functional>

namespace palvine {
namespace {

struct Read {
    QList<QByteArray> lines;
    QByteArray rest; // the unfinished line
    bool oversized = false;
};

// Feeds `bytes` in pieces of `piece` bytes (all at once when 0), collecting the completed lines.
Read readAll(const std::function<NDJSONLineReader()>& make, const QByteArray& bytes, qsizetype piece)
{
    NDJSONLineReader reader = make();
    Read read;
    try {
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype size = piece > 0 ? std::min(piece, bytes.size() - at) : bytes.size();
            QByteArrayView input = QByteArrayView(bytes).sliced(at, size);
            at += size;
            while (!input.isEmpty()) {
                if (reader.read(input)) {
                    read.lines.append(reader.line());
                    reader.clearLine();
                }
            }
        }
    } catch (const PalvineError& error) {
        read.oversized = error.kind() == PalvineError::Kind::oversizedStream;
    }
    read.rest = reader.line();
    return read;
}

TEST(NDJSONLineReader, LimitsHoldWhateverTheChunking)
{
    const auto chat = [] { return NDJSONLineReader(4); };
    const auto workout = [] { return NDJSONLineReader(4, true, 10); };
    struct Case {
        const char* what;
        std::function<NDJSONLineReader()> make;
        QByteArray bytes;
        QList<QByteArray> lines;
        QByteArray rest;
        bool oversized;
    };
    const QList<Case> cases{
        {"lines and an unfinished one", chat, "ab\n\ncd\nef", {"ab", "", "cd"}, "ef", false},
        {"a full line takes its line feed", chat, "abcd\n", {"abcd"}, "", false},
        {"a byte past a full line", chat, "abcde\n", {}, "abcd", true},
        {"the line feed counts when asked", workout, "abc\nabcd\n", {"abc"}, "abcd", true},
        {"a stream of exactly its limit", workout, "abc\nabc\nab", {"abc", "abc"}, "ab", false},
        {"a byte past the stream limit", workout, "abc\nabc\nabc", {"abc", "abc"}, "ab", true},
        {"a line feed past the stream limit", workout, "abc\nabc\nab\n", {"abc", "abc"}, "ab", true},
    };
    for (const Case& c : cases) {
        for (const qsizetype piece : {qsizetype(0), qsizetype(1), qsizetype(3)}) {
            const Read read = readAll(c.make, c.bytes, piece);
            EXPECT_EQ(read.lines, c.lines) << c.what << ", pieces of " << piece;
            EXPECT_EQ(read.rest, c.rest) << c.what << ", pieces of " << piece;
            EXPECT_EQ(read.oversized, c.oversized) << c.what << ", pieces of " << piece;
        }
    }
}

} // namespace
} // namespace palvine
