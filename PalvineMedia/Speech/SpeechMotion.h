#pragma once

#include "PalvineMedia/Speech/SpeechTimeline.h"
#include "PalvineModels/Clips/ClientClip.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace palvine {

using SpeechWindows = QList<QList<double>>;

// The speaking clip's windows, accepted only when measured on the file that is played.
struct ReviewedSpeechWindows {
    SpeechWindows closedWindows;
    SpeechWindows idleExitWindows;
    bool operator==(const ReviewedSpeechWindows&) const = default;
};

// Play on at a rate, or hold the current frame.
struct SpeechMotionStep {
    enum class Kind { play, hold };
    Kind kind = Kind::play;
    double rate = 1.0;

    static SpeechMotionStep play(double rate) { return {Kind::play, rate}; }
    static SpeechMotionStep hold() { return {Kind::hold, 0}; }
    bool operator==(const SpeechMotionStep& other) const
    {
        return kind == other.kind && (kind == Kind::hold || rate == other.rate);
    }
};

namespace SpeechWindowMath {
// A window is [start, end] with 0 <= start < end <= duration; other shapes are skipped.
bool contains(const SpeechWindows& windows, double position, double duration);
// The rate closest to 1 within [0.9, 1.1] that brings the clip into a window after leadMs.
double rate(const SpeechWindows& windows, double position, double duration, double leadMs);
SpeechWindows validWindows(const SpeechWindows& windows, double duration);
} // namespace SpeechWindowMath

namespace SpeechMotionReview {
ReviewedSpeechWindows review(const std::optional<SpeechMotion>& motion, const QString& sourceSha256,
                             const std::optional<QString>& idleSourceSha256, double durationMs);
QString sha256Hex(const QByteArray& bytes);
QString hex(const QByteArray& digest);
} // namespace SpeechMotionReview

// Keeps the speaking clip's mouth with the voice: slews the rate toward a closed mouth at the next
// pause (or an idle-exit window at the end) and holds a closed mouth for at most 160 ms per pause.
struct SpeechMotionClock {
    std::optional<double> heldAt;
    std::optional<double> heldQuietStart;
    std::optional<double> lastTick;

    SpeechMotionStep step(const SpeechSnapshot& snapshot, const ReviewedSpeechWindows& windows, double position,
                          double duration, double now, double rate);
};

} // namespace palvine
