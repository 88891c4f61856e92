#pragma once

namespace palvine {

// The state of the sheet that removes a companion for good: it runs the removal only when `begin()`
// allows it, so a second confirmation never starts a second removal.
struct NativeGoodbyeState {
    enum class Phase { confirming, deleting, failed, finished };

    Phase phase = Phase::confirming;

    // Whether the removal may start now; moves to `deleting` from `confirming` or `failed`.
    bool begin();
    // Ends a running removal; ignored in every other phase.
    void complete(bool success);

    bool operator==(const NativeGoodbyeState&) const = default;
};

} // namespace palvine
