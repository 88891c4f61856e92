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

    static const auto& codingFields()
    {
        using coding::field;
        using V = NativeRoomVisit;
        static const auto fields =
            std::make_tuple(field("visitId", &V::visitId), field("enteredAt", &V::enteredAt),
                            field("firstMeetingEntryAt", &V::firstMeetingEntryAt), field("metAt", &V::metAt));
        return fields;
    }
};

} // namespace palvine
