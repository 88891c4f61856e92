#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// The service's answer carrying the companion's spoken welcome; decoded only.
struct NativeWelcomeVoice {
    QString url;
    std::optional<qint64> durationMs;

    bool operator==(const NativeWelcomeVoice&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeWelcomeVoice);

} // namespace palvine
