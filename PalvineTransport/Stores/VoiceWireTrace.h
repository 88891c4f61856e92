#pragma once

#include "PalvineModels/Chat/ChatEvent.h"

#include <QtGlobal>

namespace palvine {

// The latency milestones of one streamed chat turn, written to the "voice-timing" log. One per turn,
// owned by the task that sends it.
struct VoiceWireTrace {
    double started = 0; // system uptime in seconds when the send began
    qint64 deltas = 0;
    qint64 audioChunks = 0;
    qint64 characters = 0; // user-perceived characters of all text deltas

    // Counts the event and writes its line, if it has one.
    void record(const ChatEvent& event);

    // Seconds since an arbitrary fixed origin on the monotonic clock.
    static double systemUptime();
    // (now - started) in whole milliseconds, truncated toward zero.
    static qint64 elapsedMilliseconds(double started);
    // Grapheme clusters, not code units.
    static qint64 characterCount(const QString& text);
};

// The line for the response head of a turn with status 200.
void logVoiceWireHeaders(bool progressive, double started);

} // namespace palvine
