#include "PalvineTransport/Stores/VoiceWireTrace.h"

#include "PalvineModels/SafeInteger.h"
#include "Platform/Log.h"

#include <QTextBoundaryFinder>

#include <chrono>

namespace palvine {

namespace {
PALVINE_LOG_CATEGORY(logVoiceTiming, "com.palvine.native", "voice-timing")
}

double VoiceWireTrace::systemUptime()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

qint64 VoiceWireTrace::elapsedMilliseconds(double started)
{
    return truncatedInt64((systemUptime() - started) * 1000.0).value_or(0);
}

qint64 VoiceWireTrace::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qint64 count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

void logVoiceWireHeaders(bool progressive, double started)
{
    qCInfo(logVoiceTiming).noquote() << QStringLiteral("voice_wire headers_ms=%1 progressive=%2")
                                            .arg(VoiceWireTrace::elapsedMilliseconds(started))
                                            .arg(progressive ? QStringLiteral("true") : QStringLiteral("false"));
}

void VoiceWireTrace::record(const ChatEvent& event)
{
    switch (event.kind()) {
    case ChatEvent::Case::delta: {
        const qint64 count = event.text() ? characterCount(*event.text()) : 0;
        deltas += 1;
        characters += count;
        if (deltas == 1)
            qCInfo(logVoiceTiming).noquote() << QStringLiteral("voice_wire first_delta_ms=%1 first_chunk_characters=%2")
                                                    .arg(elapsedMilliseconds(started))
                                                    .arg(count);
        break;
    }
    case ChatEvent::Case::audio:
        if (audioChunks == 0)
            qCInfo(logVoiceTiming).noquote()
                << QStringLiteral("voice_wire first_audio_ms=%1").arg(elapsedMilliseconds(started));
        audioChunks += 1;
        break;
    case ChatEvent::Case::reply:
        qCInfo(logVoiceTiming).noquote() << QStringLiteral("voice_wire reply_ms=%1").arg(elapsedMilliseconds(started));
        break;
    case ChatEvent::Case::complete:
        qCInfo(logVoiceTiming).noquote() << QStringLiteral(
                                                "voice_wire complete_ms=%1 deltas=%2 characters=%3 audio_chunks=%4")
                                                .arg(elapsedMilliseconds(started))
                                                .arg(deltas)
                                                .arg(characters)
                                                .arg(audioChunks);
        break;
    case ChatEvent::Case::audioAbort:
        qCInfo(logVoiceTiming).noquote()
            << QStringLiteral("voice_wire audio_retracted_ms=%1").arg(elapsedMilliseconds(started));
        break;
    case ChatEvent::Case::agentCard:
    case ChatEvent::Case::reaction:
    case ChatEvent::Case::beat2:
    case ChatEvent::Case::opened:
    case ChatEvent::Case::speechAdmitted:
    case ChatEvent::Case::audioEnd:
        break;
    }
}

} // namespace palvine
