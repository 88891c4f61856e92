#pragma once

#include "PalvineKit/Places/NativePlaceBadgeKind.h"
#include "PalvineKit/Places/NativeRoomLibrarySection.h"
#include "PalvineKit/Places/NativeRoomTileState.h"
#include "PalvineModels/JSONValue.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// What one tile of the room library shows, worked out from the place's state in the places list.
struct NativeRoomLibraryTileModel {
    // The footer's first slot (the place) and second slot (its walk).
    enum class PlaceFooter { none, lived, filming, repair, noFix, pickButton };
    enum class WalkFooter { none, progress, retry, noFix };

    QString id;
    NativeRoomTileState state;
    std::optional<NativePlaceBadgeKind> badge;
    std::optional<NativePlaceBadgeKind> extraBadge;
    QString title;
    std::optional<QString> image;
    bool ring = false;
    bool dimmed = false;
    // A place on offer without a walk: the whole card picks it.
    bool pickable = false;
    PlaceFooter placeFooter = PlaceFooter::none;
    WalkFooter walkFooter = WalkFooter::none;
    JSONValue placeRecord; // null when the list has none
    std::optional<JSONValue> walk;

    struct Context {
        JSONValue list;
        QStringList lived;
        QString current;
        NativeRoomLibraryTiles tiles;
        bool hasPet = true;
    };
    static NativeRoomLibraryTileModel make(const QString& id, bool featured, const Context& context);
};

} // namespace palvine
