#pragma once

#include <QString>
#include <optional>

namespace palvine {

// Whether a room may be entered now and, if not, the text that says why.
struct NativeRoomAccess {
    std::optional<QString> enterBlockedMessage;

    static NativeRoomAccess evaluate(bool away, bool heldHere, bool changingRoom, bool sending, bool heldOnDesktop);
    bool operator==(const NativeRoomAccess&) const = default;
};

} // namespace palvine
