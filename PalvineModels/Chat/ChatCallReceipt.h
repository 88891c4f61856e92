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

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatCallReceipt);

} // namespace palvine
