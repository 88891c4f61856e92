#pragma once

#include "PalvineModels/JSONValue.h"

#include <QMap>
#include <QString>
#include <optional>

namespace palvine {

// Produces the Simon game's result once per game.
struct NativeSimonCompletion {
    bool delivered = false;

    // The result map on the first valid call; nothing for a second call or impossible scores.
    std::optional<QMap<QString, JSONValue>> finish(const QString& petID, qint64 points, qint64 rounds);

    bool operator==(const NativeSimonCompletion&) const = default;
};

} // namespace palvine
