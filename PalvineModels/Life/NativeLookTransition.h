#pragma once

#include "PalvineModels/Clips/ClientScene.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// Whether the companion can move between two scenes, and which clips bridge a change of look in one room.
class NativeLookTransition {
public:
    NativeLookTransition() = delete;

    // The clip kinds that change the look within one room; absent across rooms or for the same look.
    static std::optional<QStringList> steps(const QString& from, const QString& to, bool sameRoom);
    // The move can be played with the clips the two scenes have ready.
    static bool available(const ClientScene& from, const ClientScene& to);
};

} // namespace palvine
