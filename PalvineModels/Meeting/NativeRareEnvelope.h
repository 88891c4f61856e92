#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// A rare envelope of the meeting feature, which the user can open. Decoded only.
struct NativeRareEnvelope {
    QString id;
    std::optional<QString> kind;
    bool opened = false;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeRareEnvelope);

// The companion's invitation to look for a rare envelope of `kind` in a touch zone. Decoded only.
struct NativeRareInvitation {
    QString zone;
    QString kind;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeRareInvitation);

} // namespace palvine
