#pragma once

#include "PalvineModels/Account/CompanionDetail.h"

#include <QByteArray>
#include <optional>

namespace palvine {

// Tells whether two loaded copies of a companion show the same media.
class NativeRoomMediaIdentity {
public:
    NativeRoomMediaIdentity() = delete;

    // JSON with sorted keys of the kit, the resolved stage scene and the pack; none when it cannot be encoded.
    static std::optional<QByteArray> signature(const CompanionDetail& detail);
    // Same companion, same kit, and both resolve to scenes that encode to the same bytes.
    static bool samePresentedScene(const CompanionDetail& first, const CompanionDetail& second);
};

} // namespace palvine
