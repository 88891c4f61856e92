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

    static const auto& codingFields()
    {
        using coding::field;
        using P = ClientPack;
        static const auto fields = std::make_tuple(
            field("pet", &P::pet), field("hub", &P::hub), field("clips", &P::clips), field("mode", &P::mode),
            field("scenes", &P::scenes), field("interactions", &P::interactions), field("voice", &P::voice));
        return fields;
    }
};

} // namespace palvine
