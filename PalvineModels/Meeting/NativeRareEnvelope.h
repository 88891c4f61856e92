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

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("id", &NativeRareEnvelope::id), field("kind", &NativeRareEnvelope::kind),
                            field("opened", &NativeRareEnvelope::opened));
        return fields;
    }
};

// The companion's invitation to look for a rare envelope of `kind` in a touch zone. Decoded only.
struct NativeRareInvitation {
    QString zone;
    QString kind;

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("zone", &NativeRareInvitation::zone), field("kind", &NativeRareInvitation::kind));
        return fields;
    }
};

} // namespace palvine
