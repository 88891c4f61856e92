#include "PalvineKit/Rooms/NativeMacRoomCard.h"

#include "PalvineKit/Places/NativeRoomTileState.h"
#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

namespace {

bool stateIs(const std::optional<JSONValue>& entry, const char* state)
{
    return entry && jsonText(*entry, "state") == QLatin1String(state);
}

} // namespace

std::optional<JSONValue> NativeMacRoomCard::restPlace(const QString& id, const JSONValue& list)
{
    for (const JSONValue& place : list["places"].array())
        if (jsonText(place, "scene_id") == id && !place["rest"].isNull())
            return place;
    return std::nullopt;
}

NativeMacRoomCard NativeMacRoomCard::make(const NativeMacRoom& room, const Context& context)
{
    using Case = NativePlaceBadgeKind::Case;
    const std::optional<JSONValue> place = restPlace(room.id, context.list);
    const bool placeFilming = stateIs(place, "filming");
    const std::optional<JSONValue> walk = roomLibraryWalk(room.id, context.list);
    std::optional<NativePlaceBadgeKind> walkBadge;
    if (walk)
        walkBadge = NativePlaceBadgeKind::of(stateIs(walk, "filming") ? Case::walkFilming : Case::walkFailed);

    NativeMacRoomCard card;
    if (room.current)
        card.badge = NativePlaceBadgeKind::of(Case::here);
    else if (walk)
        card.badge = walkBadge;
    else if (placeFilming)
        card.badge = NativePlaceBadgeKind::of(Case::resting);
    else if (place)
        card.badge = NativePlaceBadgeKind::of(Case::movedIn);
    if (room.current)
        card.extraBadge = walkBadge;

    card.image = room.image;
    if (!card.image && context.tiles.contains(room.id))
        card.image = context.tiles.value(room.id).thumb;
    card.title = room.title;
    if (walk && stateIs(walk, "failed"))
        card.subtitle = std::nullopt;
    else if (room.ready)
        card.subtitle = NativeMacRoom::movedInText(room, context.now, context.calendar);
    else
        card.subtitle = NativeCopy::text(QStringLiteral("shell.no_playable_footage_yet"), NativeCopy::locale());
    card.entryEnabled = !context.busy && !context.blocked && room.ready;
    card.ring = room.current;

    if (walk && stateIs(walk, "filming")) {
        card.footer = Footer::progress;
        card.footerRow = *walk;
    } else if (walk) {
        const JSONValue retry = (*walk)["retry"];
        card.footer = retry.kind() == JSONValue::Kind::boolean && retry.boolean() ? Footer::retry : Footer::note;
    } else if (place && placeFilming) {
        card.footer = Footer::progress;
        card.footerRow = *place;
    }
    return card;
}

} // namespace palvine
