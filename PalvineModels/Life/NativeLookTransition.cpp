#include "PalvineModels/Life/NativeLookTransition.h"

#include <algorithm>

namespace palvine {

namespace {

const QString kBaseLook = QStringLiteral("base");

bool isReady(const ClientScene& scene, const QString& kind)
{
    return std::any_of(scene.clips.begin(), scene.clips.end(), [&](const ClientClip& clip) {
        return clip.kind == kind && clip.status == QLatin1String("ready") && clip.url.has_value();
    });
}

} // namespace

std::optional<QStringList> NativeLookTransition::steps(const QString& from, const QString& to, bool sameRoom)
{
    if (!sameRoom || from == to)
        return std::nullopt;
    QStringList kinds;
    if (from != kBaseLook)
        kinds.append(QStringLiteral("look_out"));
    if (to != kBaseLook)
        kinds.append(QStringLiteral("look_in"));
    kinds.append(QStringLiteral("idle"));
    return kinds;
}

bool NativeLookTransition::available(const ClientScene& from, const ClientScene& to)
{
    if (!isReady(to, QStringLiteral("idle")))
        return false;
    if (from.roomId != to.roomId)
        return from.lookId == kBaseLook && to.lookId == kBaseLook;
    const std::optional<QStringList> kinds = steps(from.lookId, to.lookId, true);
    if (!kinds)
        return true;
    if (kinds->contains(QStringLiteral("look_out")) && !isReady(from, QStringLiteral("look_out")))
        return false;
    if (kinds->contains(QStringLiteral("look_in")))
        return isReady(to, QStringLiteral("look_in"));
    return true;
}

} // namespace palvine
