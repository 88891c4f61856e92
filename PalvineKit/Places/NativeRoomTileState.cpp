#include "PalvineKit/Places/NativeRoomTileState.h"

#include <QSet>
#include <cmath>
#include <limits>

namespace palvine {

namespace {

bool inMaking(const QString& state)
{
    return state == QLatin1String("filming") || state == QLatin1String("failed");
}

// A whole number for display: toward zero, and a value beyond 64 bits held at its bound.
qint64 wholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double bound = 9.2e18;
    if (value >= bound)
        return std::numeric_limits<qint64>::max();
    if (value <= -bound)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

} // namespace

const QStringList& builtInRoomIDs()
{
    static const QStringList ids{QStringLiteral("cloud-day"), QStringLiteral("moon-night"),
                                 QStringLiteral("forest-picnic")};
    return ids;
}

QStringList roomLibraryPlaceIDs(const JSONValue& list, const QStringList& excluding)
{
    const QSet<QString> excluded(excluding.begin(), excluding.end());
    QStringList candidates;
    for (const JSONValue& place : list["places"].array()) {
        const QString state = jsonText(place, "state");
        if ((state == QLatin1String("offer") && place["rest"].isNull()) || inMaking(state))
            candidates << jsonText(place, "scene_id");
    }
    for (const JSONValue& walk : list["walks"].array())
        if (inMaking(jsonText(walk, "state")))
            candidates << jsonText(walk, "scene_id");
    QStringList kept;
    QSet<QString> seen;
    for (const QString& id : std::as_const(candidates)) {
        if (id.isEmpty() || excluded.contains(id) || seen.contains(id))
            continue;
        seen.insert(id);
        kept << id;
    }
    return kept;
}

std::optional<JSONValue> roomLibraryWalk(const QString& sceneID, const JSONValue& list)
{
    for (const JSONValue& walk : list["walks"].array())
        if (jsonText(walk, "scene_id") == sceneID && inMaking(jsonText(walk, "state")))
            return walk;
    return std::nullopt;
}

QStringList roomLibraryIDs(const JSONValue& list, const QStringList& lived)
{
    QStringList ids;
    for (const QString& id : lived)
        if (id.startsWith(QLatin1String("lib:")) || builtInRoomIDs().contains(id))
            ids << id;
    ids << roomLibraryPlaceIDs(list, lived);
    return ids;
}

NativeRoomTileState roomTileState(const QString& sceneID, const JSONValue& list, const QStringList& lived,
                                  const QString& current)
{
    if (lived.contains(sceneID))
        return NativeRoomTileState::lived(sceneID == current);
    std::optional<JSONValue> entry;
    for (const JSONValue& place : list["places"].array()) {
        if (jsonText(place, "scene_id") == sceneID) {
            entry = place;
            break;
        }
    }
    if (!entry)
        entry = roomLibraryWalk(sceneID, list);
    if (!entry)
        return NativeRoomTileState::offer();
    const QString state = jsonText(*entry, "state");
    if (state == QLatin1String("filming")) {
        const JSONValue filmed = (*entry)["filmed"];
        if (filmed.isNull())
            return NativeRoomTileState::filming(std::nullopt);
        return NativeRoomTileState::filming(QString::number(wholeNumber(filmed["ready"].number())) + u'/' +
                                            QString::number(wholeNumber(filmed["total"].number())));
    }
    if (state == QLatin1String("failed")) {
        const JSONValue fix = (*entry)["fix"];
        if (fix.isNull())
            return NativeRoomTileState::failed(std::nullopt);
        return NativeRoomTileState::failed(fix.string());
    }
    return NativeRoomTileState::offer();
}

QStringList roomLibraryOfferIDs(const JSONValue& list)
{
    QStringList ids;
    for (const JSONValue& place : list["places"].array()) {
        const QString id = jsonText(place, "scene_id");
        if (id.startsWith(QLatin1String("lib:")) && jsonText(place, "state") == QLatin1String("offer") &&
            place["rest"].isNull())
            ids << id;
    }
    return ids;
}

} // namespace palvine
