#pragma once

#include "PalvineModels/JSONValue.h"

#include <QMap>
#include <QString>
#include <optional>

namespace palvine {

// Checks on what the companion engine answers before any of it is written to the service: only keys
// the service accepts, with values of the right type, finite numbers in range. A script can thus
// never write arbitrary state for the companion.
class EngineAnswerCheck {
public:
    EngineAnswerCheck() = delete;

    static constexpr double maxAffection = 100;

    // The engine state's "affection" when it is a finite number in 0...100; absent otherwise.
    static std::optional<double> affection(const JSONValue& state);

    // The members of a queue answer's "touchState" that may be saved: "touches_day" (a yyyy-MM-dd
    // date), "touches_today" (a whole count), "touch_zones_today" and "touch_zones_total" (zone name
    // to whole count), "last_seen_at" (an ISO 8601 UTC time or null). Anything else is dropped.
    static JSONValue::Object touchStatePatch(const JSONValue& touchState);

    // A first meeting's zone counts as they may be saved: well-formed zone names with whole counts.
    static QMap<QString, qint64> touchZones(const QMap<QString, qint64>& zones);

    // A zone name the service accepts: 1-40 lower-case letters, digits, "_" or "-".
    static bool isZoneName(const QString& name);
};

} // namespace palvine
