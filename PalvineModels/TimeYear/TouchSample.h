#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// One sampled point of a press or drag on the companion, handed to the script engines as JSON.
// `t` is the system uptime in milliseconds; `phase` is "down", "move" or "up".
struct TouchSample {
    double x = 0;
    double y = 0;
    double t = 0;
    QString phase;

    bool operator==(const TouchSample&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(TouchSample);

} // namespace palvine
