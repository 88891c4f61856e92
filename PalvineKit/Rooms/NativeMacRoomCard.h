#pragma once

#include "PalvineKit/Places/NativePlaceBadgeKind.h"
#include "PalvineKit/Rooms/NativeMacRoom.h"
#include "PalvineModels/JSONValue.h"

#include <QHash>
#include <QString>
#include <optional>

namespace palvine {

// A place's picture and name as the life script gives them for the rooms page.
struct NativeRoomsTile {
    std::optional<QString> name;
    QString thumb;
    bool operator==(const NativeRoomsTile&) const = default;
};
using NativeRoomsTiles = QHash<QString, NativeRoomsTile>;

// What the rooms page's card of one lived-in room shows, worked out from the room and the places list.
struct NativeMacRoomCard {
    enum class Footer { none, progress, retry, note };

    std::optional<NativePlaceBadgeKind> badge;
    std::optional<NativePlaceBadgeKind> extraBadge;
    std::optional<QString> image;
    QString title;
    std::optional<QString> subtitle;
    bool entryEnabled = false;
    bool ring = false;
    Footer footer = Footer::none;
    JSONValue footerRow; // the entry whose progress the footer shows

    struct Context {
        JSONValue list;
        NativeRoomsTiles tiles;
        bool busy = false;
        bool blocked = false;
        QDateTime now;
        NativeWeekCalendar calendar;
    };
    static NativeMacRoomCard make(const NativeMacRoom& room, const Context& context);

    // The first place entry of the room that carries a rest part.
    static std::optional<JSONValue> restPlace(const QString& id, const JSONValue& list);
};

} // namespace palvine
