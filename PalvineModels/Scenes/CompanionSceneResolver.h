#pragma once

#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Clips/ClientPack.h"
#include "PalvineModels/Clips/ClientScene.h"

#include <QString>
#include <optional>

namespace palvine {

// The one rule that picks the scene a companion stands in, from its room and the look it wears.
class CompanionSceneResolver {
public:
    CompanionSceneResolver() = delete;

    // The stage scene for the companion's room (`pet.sceneId`) and look (`settings.look`, else "base").
    static std::optional<ClientScene> resolve(const CompanionDetail& detail);
    // The scene of a filmed pack for the room and look: an exact match, else the plain look of that
    // room, else the first plain look of any room; none for an absent or unfilmed pack.
    static std::optional<ClientScene> resolve(const std::optional<ClientPack>& pack, const QString& roomId,
                                              const QString& lookId);
    // The resolved scene's identifier, or the companion's room identifier when no scene resolves.
    static QString stageID(const CompanionDetail& detail);
};

} // namespace palvine
