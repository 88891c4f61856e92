#include "PalvineMedia/Speech/SpeechMotion.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace palvine {

namespace {

bool isWindow(const QList<double>& window, double duration)
{
    return window.size() == 2 && window[0] >= 0 && window[0] < window[1] && window[1] <= duration;
}

} // namespace

bool SpeechWindowMath::contains(const SpeechWindows& windows, double position, double duration)
{
    return std::any_of(windows.begin(), windows.end(), [&](const QList<double>& window) {
        return isWindow(window, duration) && window[0] <= position && position < window[1];
    });
}

double SpeechWindowMath::rate(const SpeechWindows& windows, double position, double duration, double leadMs)
{
    if (!(leadMs >= 60 && leadMs <= 600) || !(duration > 0) || windows.isEmpty())
        return 1.0;
    double best = 1.0;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& window : windows) {
        if (!isWindow(window, duration))
            continue;
        for (const double offset : {0.0, duration}) {
            const double hi = (window[1] + offset - position) / leadMs;
            const double lo = (window[0] + offset - position) / leadMs;
            if (hi < 0.899999999 || lo > 1.100000001)
                continue;
            const double hiBefore = hi - 0.001;
            double candidate = 1.0;
            if (hiBefore < 1) {
                if (lo >= 0.9)
                    candidate = std::min(std::max(lo, hiBefore), 1.1);
                else if (hiBefore >= 0.9)
                    candidate = hiBefore;
                else
                    candidate = 0.9;
            } else {
                candidate = lo <= 1 ? 1.0 : std::min(lo, 1.1);
            }
            if (std::abs(candidate - 1) < bestDistance) {
                best = candidate;
                bestDistance = std::abs(candidate - 1);
            }
        }
    }
    return best;
}

SpeechWindows SpeechWindowMath::validWindows(const SpeechWindows& windows, double duration)
{
    SpeechWindows result;
    if (windows.isEmpty() || windows.size() > 256)
        return result;
    for (const auto& window : windows) {
        if (window.size() == 2 && std::isfinite(window[0]) && std::isfinite(window[1]) && window[0] >= 0 &&
            window[0] < window[1] && window[1] <= duration)
            result.append(window);
    }
    return result;
}

ReviewedSpeechWindows SpeechMotionReview::review(const std::optional<SpeechMotion>& motion, const QString& sourceSha256,
                                                 const std::optional<QString>& idleSourceSha256, double durationMs)
{
    ReviewedSpeechWindows result;
    if (!motion || !std::isfinite(durationMs) || !(durationMs > 0))
        return result;
    if (motion->sourceSha256 != sourceSha256 || sourceSha256.size() != 64)
        return result;
    result.closedWindows = SpeechWindowMath::validWindows(motion->closedWindows, durationMs);
    if (idleSourceSha256 && motion->idleSourceSha256 && *idleSourceSha256 == *motion->idleSourceSha256)
        result.idleExitWindows = SpeechWindowMath::validWindows(motion->idleExitWindows, durationMs);
    return result;
}

QString SpeechMotionReview::hex(const QByteArray& digest)
{
    return QString::fromLatin1(digest.toHex());
}

QString SpeechMotionReview::sha256Hex(const QByteArray& bytes)
{
    return hex(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

SpeechMotionStep SpeechMotionClock::step(const SpeechSnapshot& snapshot, const ReviewedSpeechWindows& windows,
                                         double position, double duration, double now, double rate)
{
    if (!std::isfinite(position) || !std::isfinite(now) || !std::isfinite(duration) || !(duration > 0))
        return SpeechMotionStep::play(1.0);
    double limit = 0.0064;
    if (lastTick) {
        const double dt = now - *lastTick;
        limit = dt >= 0 ? std::min(dt, 100.0) * 0.0004 : 0.0;
    }
    lastTick = now;

    double base = rate;
    if (heldAt) {
        const std::optional<double> quietStart =
            snapshot.quiet ? std::optional<double>(snapshot.quiet->start) : std::nullopt;
        if (quietStart == heldQuietStart && now - *heldAt < 160)
            return SpeechMotionStep::hold();
        heldAt.reset();
        base = 1.0;
    }
    if (snapshot.quiet && snapshot.quiet->end - snapshot.now >= 0.04 &&
        (!heldQuietStart || *heldQuietStart != snapshot.quiet->start) &&
        SpeechWindowMath::contains(windows.closedWindows, position, duration) && base > 0) {
        heldQuietStart = snapshot.quiet->start;
        heldAt = now;
        return SpeechMotionStep::hold();
    }
    double target = 1.0;
    if (snapshot.nextQuiet && snapshot.nextQuiet->start > snapshot.now)
        target = SpeechWindowMath::rate(windows.closedWindows, position, duration,
                                        (snapshot.nextQuiet->start - snapshot.now) * 1000);
    else if (snapshot.endAt)
        target = SpeechWindowMath::rate(windows.idleExitWindows, position, duration,
                                        (*snapshot.endAt - snapshot.now) * 1000);
    const double next = std::clamp(base + std::clamp(target - base, -limit, limit), 0.9, 1.1);
    return SpeechMotionStep::play(next);
}

} // namespace palvine
