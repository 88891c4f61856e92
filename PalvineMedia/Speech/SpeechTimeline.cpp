#include "PalvineMedia/Speech/SpeechTimeline.h"

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

constexpr double continuity = 0.00001;
constexpr double minimumQuiet = 0.17999;

bool isLongQuiet(const SpeechSpan& span)
{
    return !span.voiced && span.end - span.start >= minimumQuiet;
}

} // namespace

void SpeechTimeline::append(const float* samples, qsizetype count, double start, double sampleRate)
{
    if (endAt || count <= 0 || !(sampleRate > 0))
        return;
    if (samples) {
        if (scheduledEnd && std::abs(start - *scheduledEnd) > continuity) {
            closeWindow();
            voiced = false;
        }
        const double dt = 1.0 / sampleRate;
        const double complete = 0.02 - dt / 2;
        for (qsizetype i = 0; i < count; ++i) {
            const double v = samples[i];
            if (duration == 0)
                windowStart = start + double(i) * dt;
            power += v * v * dt;
            duration += dt;
            windowEnd = start + double(i + 1) * dt;
            if (duration >= complete && duration > 0)
                closeWindow();
        }
    }
    scheduledEnd = start + double(count) / sampleRate;
}

void SpeechTimeline::closeWindow()
{
    if (duration == 0)
        return;
    const double rms = std::sqrt(power / duration);
    peak = std::max(peak * 0.98, rms);
    const double threshold =
        voiced ? std::clamp(peak * 0.006, 0.00025, 0.0005) : std::clamp(peak * 0.012, 0.0005, 0.001);
    voiced = rms >= threshold;
    if (!spans.isEmpty() && spans.last().voiced == voiced && std::abs(spans.last().end - windowStart) <= continuity)
        spans.last().end = windowEnd;
    else
        spans.append({windowStart, windowEnd, voiced});
    duration = 0;
    power = 0;
}

void SpeechTimeline::finish()
{
    closeWindow();
    endAt = scheduledEnd;
}

SpeechSnapshot SpeechTimeline::snapshot(double at) const
{
    SpeechSnapshot result;
    result.now = at;
    result.endAt = endAt;
    const SpeechSpan* containing = nullptr;
    for (const auto& span : spans) {
        if (span.start <= at && at < span.end) {
            containing = &span;
            break;
        }
    }
    if (containing && isLongQuiet(*containing))
        result.quiet = *containing;
    for (const auto& span : spans) {
        if (isLongQuiet(span) && span.end > at) {
            result.nextQuiet = span;
            break;
        }
    }
    std::optional<double> reference;
    if (!spans.isEmpty())
        reference = spans.first().start;
    else if (duration > 0)
        reference = windowStart;
    else
        reference = scheduledEnd;

    if (endAt && at >= *endAt)
        result.state = QString::fromLatin1("ended");
    else if (!reference || at < *reference)
        result.state = QString::fromLatin1("pending");
    else if (!containing)
        result.state = QString::fromLatin1("buffering");
    else
        result.state = QString::fromLatin1(containing->voiced ? "voice" : "quiet");
    return result;
}

} // namespace palvine
