#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// A clip the companion engine asks for by kind; the kind names a clip of the pack or current scene.
struct EngineClipRequest {
    QString kind;
    qint64 priority = 0;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(EngineClipRequest);

// A touch reaction: which gesture on which zone of the companion.
struct EngineTouch {
    QString gesture;
    QString zone;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(EngineTouch);

// One answer of the companion engine. The engine writes its keys as named here, so its answers are
// decoded with `coding::propertyNames`, never the wire's snake case.
struct CompanionEngineOutput {
    JSONValue state;
    std::optional<EngineClipRequest> clip;
    std::optional<QString> line;
    std::optional<double> affectionDelta;
    std::optional<EngineTouch> touch;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionEngineOutput);

} // namespace palvine
