#pragma once

#include "PalvineModels/JSONValue.h"

#include <QString>
#include <optional>

namespace palvine {

// Decides whether something the user just did fulfils the companion's current wish.
class NativeWishRule {
public:
    NativeWishRule() = delete;

    // The "wish_done" event to post, or nothing when `signal` does not complete `wish`.
    static std::optional<JSONValue> completion(const JSONValue& wish, const QString& signal,
                                               const std::optional<QString>& game, const std::optional<QString>& scene);
    // The signal that completes a wish of `type`; empty for unknown types.
    static QString completingSignal(const QString& type);
};

} // namespace palvine
