#pragma once

#include "PalvineModels/Clips/ClientClip.h"
#include "PalvineModels/Clips/ClientHub.h"
#include "PalvineModels/Clips/ClientScene.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// A companion's footage. With mode "film" readers take the clips of the current scene; with any other
// mode the pack's own clips. `pet`, `interactions` and `voice` are carried unchanged.
struct ClientPack {
    JSONValue pet;
    ClientHub hub;
    QList<ClientClip> clips;
    QString mode;
    QList<ClientScene> scenes;
    QList<JSONValue> interactions;
    std::optional<JSONValue> voice;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ClientPack);

} // namespace palvine
