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

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields = std::make_tuple(field("x", &TouchSample::x), field("y", &TouchSample::y),
                                                   field("t", &TouchSample::t), field("phase", &TouchSample::phase));
        return fields;
    }
};

} // namespace palvine
