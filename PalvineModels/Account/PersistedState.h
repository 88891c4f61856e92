#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QMap>
#include <QString>
#include <optional>

namespace palvine {

// A companion's relationship state as the service persists it.
struct PersistedState {
    double affection = 0;
    std::optional<double> annoyedUntil; // set and read by the companion engine; passed through as a number
    std::optional<QString> lastSeenAt;
    qint64 streakDays = 0;
    QString touchesDay;
    qint64 touchesToday = 0;
    std::optional<QMap<QString, qint64>> touchZonesToday;
    std::optional<QMap<QString, qint64>> touchZonesTotal;

    // The touch part of the companion engine's input, always an object with the engine's own
    // snake-case keys, whatever key convention encodes the rest.
    JSONValue nativeTouchState() const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(PersistedState);

} // namespace palvine
