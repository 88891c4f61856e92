#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <optional>

namespace palvine {

// The present moment as the companion engine's "stageIdleForSwap" step reads it. Only ever encoded:
// always all six keys, written as named here whatever the key strategy, an absent sinceInteractMs as null.
struct MediaRefreshMoment {
    std::optional<double> sinceInteractMs;
    bool speaking = false;
    bool meeting = false;
    bool away = false;
    bool performing = false;
    bool waiting = false;
};

template <> struct coding::Coder<MediaRefreshMoment> {
    // Throws EncodingError for a sinceInteractMs that is not finite.
    static QJsonValue encode(const MediaRefreshMoment& moment, const Options& options);
};

} // namespace palvine
