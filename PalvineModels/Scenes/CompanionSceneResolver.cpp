#include "PalvineModels/Scenes/CompanionSceneResolver.h"

#include <algorithm>

namespace palvine {

namespace {

const QString kBaseLook = QStringLiteral("base");

QString lookOf(const CompanionDetail& detail)
{
    const QJsonValue& settings = detail.pet.settings.qt();
    if (!settings.isObject())
        return kBaseLook;
    const QJsonValue look = settings.toObject().value(QStringLiteral("look"));
    return look.isString() ? look.toString() : kBaseLook;
}

} // namespace

std::optional<ClientScene> CompanionSceneResolver::resolve(const CompanionDetail& detail)
{
    return resolve(detail.pack, detail.pet.sceneId, lookOf(detail));
}

std::optional<ClientScene> CompanionSceneResolver::resolve(const std::optional<ClientPack>& pack, const QString& roomId,
                                                           const QString& lookId)
{
    if (!pack || pack->mode != u"film")
        return std::nullopt;
    const QList<ClientScene>& scenes = pack->scenes;
    const auto first = [&](auto matches) -> std::optional<ClientScene> {
        const auto found = std::find_if(scenes.begin(), scenes.end(), matches);
        if (found == scenes.end())
            return std::nullopt;
        return *found;
    };
    if (auto exact = first([&](const ClientScene& s) { return s.roomId == roomId && s.lookId == lookId; }))
        return exact;
    if (auto plainHere = first([&](const ClientScene& s) { return s.roomId == roomId && s.lookId == kBaseLook; }))
        return plainHere;
    return first([&](const ClientScene& s) { return s.lookId == kBaseLook; });
}

QString CompanionSceneResolver::stageID(const CompanionDetail& detail)
{
    if (const auto scene = resolve(detail))
        return scene->id;
    return detail.pet.sceneId;
}

} // namespace palvine
