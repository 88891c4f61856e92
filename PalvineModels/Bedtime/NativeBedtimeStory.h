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
    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("storyId", &NativeBedtimeStory::storyId), field("title", &NativeBedtimeStory::title),
                            field("text", &NativeBedtimeStory::text), field("audioUrl", &NativeBedtimeStory::audioUrl),
                            field("durationSec", &NativeBedtimeStory::durationSec));
        return fields;
    }
};

} // namespace palvine
