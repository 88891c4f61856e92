#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// The voice call that a chat message records; `duration` is in seconds.
struct ChatCallReceipt {
    QString id;
    double duration = 0;

    // Plain floating-point comparison: a NaN duration equals nothing.
    bool operator==(const ChatCallReceipt&) const = default;

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("id", &ChatCallReceipt::id),
                                                   coding::field("duration", &ChatCallReceipt::duration));
        return fields;
    }
};

} // namespace palvine
