#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// The service's answer when a visit to a companion's room is recorded.
struct NativeRoomVisit {
    QString visitId;
    QString enteredAt;
    std::optional<QString> firstMeetingEntryAt;
    std::optional<QString> metAt;

    bool operator==(const NativeRoomVisit&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeRoomVisit);

} // namespace palvine
