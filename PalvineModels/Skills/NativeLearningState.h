#pragma once

#include "PalvineModels/JSONValue.h"

#include <QString>
#include <optional>

namespace palvine {

// Which learning mark the touch feature shows over a scene while the companion learns a skill for it.
class NativeLearningState {
public:
    NativeLearningState() = delete;

    // "learning" while a skill of `scene` is filmed or checked, else "waiting" while one is only
    // scheduled; absent otherwise, and always absent when not `enabled`.
    static std::optional<QString> phase(const JSONValue& state, const QString& scene, bool enabled);
    static bool visible(const JSONValue& state, const QString& scene, bool enabled);
};

} // namespace palvine
