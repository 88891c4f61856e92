#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace palvine {

// One stretch of the voice, in seconds of the voice player's clock.
struct SpeechSpan {
    double start = 0;
    double end = 0;
    bool voiced = false;
    bool operator==(const SpeechSpan&) const = default;
};

// The voice at one moment: "pending", "buffering", "voice", "quiet" or "ended", the pause it is
// in (at least 0.18 s long), the next such pause and the speech's end once known.
struct SpeechSnapshot {
    double now = 0;
    QString state;
    std::optional<SpeechSpan> quiet;
    std::optional<SpeechSpan> nextQuiet;
    std::optional<double> endAt;
};

// A running voiced/quiet analysis of the voice samples as they are scheduled, in 20 ms windows
// with a decaying peak and hysteresis.
struct SpeechTimeline {
    QList<SpeechSpan> spans;
    double windowStart = 0;
    double windowEnd = 0;
    double duration = 0;
    double power = 0;
    double peak = 0;
    bool voiced = false;
    std::optional<double> scheduledEnd;
    std::optional<double> endAt;

    void append(const float* samples, qsizetype count, double start, double sampleRate);
    void closeWindow();
    void finish();
    SpeechSnapshot snapshot(double at) const;
};

} // namespace palvine
