#include "PalvineModels/Playback/PlaybackCutPlan.h"

#include <algorithm>

namespace palvine {

PlaybackCutSource PlaybackCutSource::fromClip(const ClientClip& clip, double durationMs, double playedMs, bool ended)
{
    PlaybackCutSource source;
    source.interrupt = clip.interrupt.value_or(QStringLiteral("play_through"));
    QList<double> points;
    for (const qint64 point : clip.cutPoints.value_or(QList<qint64>()))
        points.append(double(point));
    if (source.interrupt == u"cut_points") {
        for (const qint64 point : clip.repPoints.value_or(QList<qint64>()))
            points.append(double(point));
    }
    std::sort(points.begin(), points.end());
    source.cutPoints = points;
    source.maxWaitMs = clip.maxWaitMs;
    source.motion = clip.motion;
    source.durationMs = durationMs;
    source.playedMs = playedMs;
    source.ended = ended;
    return source;
}

QByteArray PlaybackCutPlan::requestText(const std::optional<PlaybackCutSource>& source, qint64 priority)
{
    JSONValue::Object request;
    if (source)
        request.insert(QStringLiteral("source"), coding::encode(*source, coding::propertyNames));
    request.insert(QStringLiteral("priority"), JSONValue(std::clamp<qint64>(priority, 0, 2)));
    return JSONValue(request).data();
}

PlaybackCutPlan PlaybackCutPlan::fromAnswer(const QByteArray& answer)
{
    return coding::decode<PlaybackCutPlan>(answer, coding::propertyNames);
}

} // namespace palvine

namespace palvine {

const auto& PlaybackCutSource::codingFields()
{
    using coding::field;
    using S = PlaybackCutSource;
    static const auto fields =
        std::make_tuple(field("cutPoints", &S::cutPoints), field("durationMs", &S::durationMs),
                        field("ended", &S::ended), field("interrupt", &S::interrupt), field("maxWaitMs", &S::maxWaitMs),
                        field("motion", &S::motion), field("playedMs", &S::playedMs));
    return fields;
}

PALVINE_CODING_DEFINE(PlaybackCutSource);

const auto& PlaybackCutPlan::codingFields()
{
    using coding::field;
    using P = PlaybackCutPlan;
    static const auto fields = std::make_tuple(field("action", &P::action), field("reason", &P::reason),
                                               field("waitMs", &P::waitMs), field("queued", &P::queued));
    return fields;
}

PALVINE_CODING_DEFINE(PlaybackCutPlan);

} // namespace palvine
