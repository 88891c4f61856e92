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

    static const auto& codingFields()
    {
        using coding::field;
        using S = PersistedState;
        static const auto fields = std::make_tuple(
            field("affection", &S::affection), field("annoyedUntil", &S::annoyedUntil),
            field("lastSeenAt", &S::lastSeenAt), field("streakDays", &S::streakDays),
            field("touchesDay", &S::touchesDay), field("touchesToday", &S::touchesToday),
            field("touchZonesToday", &S::touchZonesToday), field("touchZonesTotal", &S::touchZonesTotal));
        return fields;
    }
};

} // namespace palvine
