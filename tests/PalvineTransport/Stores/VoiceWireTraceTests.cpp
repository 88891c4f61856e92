#include "PalvineTransport/Stores/VoiceWireTrace.h"
#include "tests/PalvineTransport/Stores/LogCapture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace palvine {
namespace {

const char* const timingCategory = "palvine.com.palvine.native.voice-timing";

// The lines with their millisecond values masked, since those depend on the moment of the call.
QStringList masked(const QStringList& lines)
{
    QStringList out;
    static const QRegularExpression ms(QStringLiteral("_ms=\\d+"));
    for (QString line : lines)
        out.append(line.replace(ms, QStringLiteral("_ms=N")));
    return out;
}

TEST(VoiceWireTrace, WritesOneLinePerMilestone)
{
    test::LogCapture log(timingCategory);
    VoiceWireTrace trace{VoiceWireTrace::systemUptime()};
    logVoiceWireHeaders(true, trace.started);
    logVoiceWireHeaders(false, trace.started);
    trace.record(ChatEvent::opened());
    trace.record(ChatEvent::audioAbort()); // no audio yet: still written
    trace.record(ChatEvent::delta(QStringLiteral("Hi")));
    trace.record(ChatEvent::audio("a"));
    trace.record(ChatEvent::delta(QStringLiteral(" there")));
    trace.record(ChatEvent::audio("b"));
    trace.record(ChatEvent::delta(QString::fromUtf8(
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"))); // one family emoji
    trace.record(ChatEvent::reply(ChatReply{}));
    trace.record(ChatEvent::reply(ChatReply{}));
    trace.record(ChatEvent::audioEnd());
    trace.record(ChatEvent::complete(ChatReply{}));

    EXPECT_EQ(trace.deltas, 3);
    EXPECT_EQ(trace.characters, 9);
    EXPECT_EQ(trace.audioChunks, 2);
    EXPECT_EQ(masked(log.lines()),
              (QStringList{QStringLiteral("voice_wire headers_ms=N progressive=true"),
                           QStringLiteral("voice_wire headers_ms=N progressive=false"),
                           QStringLiteral("voice_wire audio_retracted_ms=N"),
                           QStringLiteral("voice_wire first_delta_ms=N first_chunk_characters=2"),
                           QStringLiteral("voice_wire first_audio_ms=N"), QStringLiteral("voice_wire reply_ms=N"),
                           QStringLiteral("voice_wire reply_ms=N"),
                           QStringLiteral("voice_wire complete_ms=N deltas=3 characters=9 audio_chunks=2")}));
}

TEST(VoiceWireTrace, ACompletionWithoutTextReportsZeroes)
{
    test::LogCapture log(timingCategory);
    VoiceWireTrace trace{VoiceWireTrace::systemUptime() - 1.5};
    trace.record(ChatEvent::complete(ChatReply{}));
    ASSERT_EQ(log.lines().size(), 1);
    const QString line = log.lines().first();
    EXPECT_TRUE(line.endsWith(QStringLiteral(" deltas=0 characters=0 audio_chunks=0"))) << qPrintable(line);
    const qint64 ms = QRegularExpression(QStringLiteral("complete_ms=(\\d+)")).match(line).captured(1).toLongLong();
    EXPECT_GE(ms, 1500);
}

} // namespace
} // namespace palvine
