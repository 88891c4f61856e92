#include "PalvineKit/Places/NativeRoomLibraryTileModel.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

NativeRoomLibraryTileModel NativeRoomLibraryTileModel::make(const QString& id, bool featured, const Context& context)
{
    using Case = NativePlaceBadgeKind::Case;
    using Kind = NativeRoomTileState::Kind;
    NativeRoomLibraryTileModel tile;
    tile.id = id;
    tile.state = roomTileState(id, context.list, context.lived, context.current);
    for (const JSONValue& place : context.list["places"].array()) {
        if (jsonText(place, "scene_id") == id) {
            tile.placeRecord = place;
            break;
        }
    }
    tile.walk = roomLibraryWalk(id, context.list);
    const bool walkOnly = tile.walk && tile.placeRecord.isNull();
    std::optional<NativePlaceBadgeKind> walkBadge;
    if (tile.walk)
        walkBadge = NativePlaceBadgeKind::of(
            jsonText(*tile.walk, "state") == QLatin1String("filming") ? Case::walkFilming : Case::walkFailed);
    std::optional<NativePlaceBadgeKind> stateBadge;
    switch (tile.state.kind) {
    case Kind::lived:
        stateBadge = NativePlaceBadgeKind::of(tile.state.current ? Case::here : Case::lived);
        break;
    case Kind::filming:
        stateBadge = NativePlaceBadgeKind::coming(tile.state.progress);
        break;
    case Kind::failed:
        stateBadge = NativePlaceBadgeKind::of(Case::failed);
        break;
    case Kind::offer:
        break;
    }
    const bool offer = tile.state.kind == Kind::offer;
    tile.pickable = offer && !tile.walk;
    if (walkOnly)
        tile.badge = walkBadge;
    else if (tile.pickable)
        tile.badge = featured ? std::optional(NativePlaceBadgeKind::of(Case::recommended)) : std::nullopt;
    else
        tile.badge = stateBadge;
    if (offer && !walkOnly)
        tile.extraBadge = walkBadge;

    const auto found = context.tiles.constFind(id);
    if (found != context.tiles.constEnd()) {
        tile.title = found->name;
        tile.image = found->thumb;
    } else {
        tile.title = NativeCopy::text(QStringLiteral("shell.custom_room"), NativeCopy::locale());
    }
    tile.ring = featured && offer;
    tile.dimmed = tile.state.kind == Kind::failed;

    if (!walkOnly) {
        switch (tile.state.kind) {
        case Kind::lived:
            tile.placeFooter = PlaceFooter::lived;
            break;
        case Kind::filming:
            tile.placeFooter = PlaceFooter::filming;
            break;
        case Kind::failed:
            tile.placeFooter = tile.state.fix && context.hasPet ? PlaceFooter::repair : PlaceFooter::noFix;
            break;
        case Kind::offer:
            tile.placeFooter = tile.walk ? PlaceFooter::pickButton : PlaceFooter::none;
            break;
        }
    }
    if (tile.walk) {
        if (jsonText(*tile.walk, "state") == QLatin1String("filming"))
            tile.walkFooter = WalkFooter::progress;
        else
            tile.walkFooter = (*tile.walk)["retry"].boolean() ? WalkFooter::retry : WalkFooter::noFix;
    }
    return tile;
}

} // namespace palvine
