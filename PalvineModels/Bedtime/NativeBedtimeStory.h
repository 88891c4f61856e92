#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// A bedtime story as the service wrote and narrated it; any field may be missing.
struct NativeBedtimeStory {
    std::optional<QString> storyId;
    std::optional<QString> title;
    std::optional<QString> text;
    std::optional<QString> audioUrl;
    std::optional<double> durationSec;

    bool operator==(const NativeBedtimeStory&) const = default;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeBedtimeStory);

} // namespace palvine
