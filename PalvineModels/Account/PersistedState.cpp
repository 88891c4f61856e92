#include "PalvineModels/Account/PersistedState.h"

namespace palvine {

namespace {

JSONValue zoneCounts(const std::optional<QMap<QString, qint64>>& counts)
{
    JSONValue::Object object;
    if (counts) {
        for (auto it = counts->cbegin(); it != counts->cend(); ++it)
            object.insert(it.key(), JSONValue(double(it.value())));
    }
    return JSONValue(object);
}

} // namespace

JSONValue PersistedState::nativeTouchState() const
{
    JSONValue::Object object;
    object.insert(QStringLiteral("touches_day"), JSONValue(touchesDay));
    object.insert(QStringLiteral("touches_today"), JSONValue(double(touchesToday)));
    object.insert(QStringLiteral("touch_zones_today"), zoneCounts(touchZonesToday));
    object.insert(QStringLiteral("touch_zones_total"), zoneCounts(touchZonesTotal));
    object.insert(QStringLiteral("last_seen_at"), lastSeenAt ? JSONValue(*lastSeenAt) : JSONValue());
    return JSONValue(object);
}

} // namespace palvine

namespace palvine {

const auto& PersistedState::codingFields()
{
    using coding::field;
    using S = PersistedState;
    static const auto fields =
        std::make_tuple(field("affection", &S::affection), field("annoyedUntil", &S::annoyedUntil),
                        field("lastSeenAt", &S::lastSeenAt), field("streakDays", &S::streakDays),
                        field("touchesDay", &S::touchesDay), field("touchesToday", &S::touchesToday),
                        field("touchZonesToday", &S::touchZonesToday), field("touchZonesTotal", &S::touchZonesTotal));
    return fields;
}

PALVINE_CODING_DEFINE(PersistedState);

} // namespace palvine
