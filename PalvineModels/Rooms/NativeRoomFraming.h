#pragma once

#include "PalvineModels/JSONValue.h"

#include <QRectF>
#include <QString>
#include <optional>

namespace palvine {

// Finds where the companion's face or subject sits across a scene frame, from the scene's touch zones.
class NativeRoomFraming {
public:
    NativeRoomFraming() = delete;

    // The subject's centre x in 0...1; 0.5 when nothing tells.
    static double focalX(const std::optional<JSONValue>& zones, const std::optional<QRectF>& subjectBounds,
                         const std::optional<QString>& kit);

    // A zone rectangle [x, y, width, height] in unit coordinates; none unless finite with a positive area.
    static std::optional<QRectF> zoneRect(const JSONValue& zones, const QString& name);
    // The head, or the box around the face's features when they stray from the head.
    static std::optional<QRectF> subjectRect(const JSONValue& zones, const QString& kit);
};

} // namespace palvine
