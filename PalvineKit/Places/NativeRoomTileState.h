#pragma once

#include "PalvineModels/JSONValue.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// Where one place of the room library stands for the companion, read from its places list.
struct NativeRoomTileState {
    enum class Kind { offer, lived, filming, failed };
    Kind kind = Kind::offer;
    bool current = false;            // lived: the companion is there now
    std::optional<QString> progress; // filming: "ready/total" when the entry has "filmed"
    std::optional<QString> fix;      // failed: the service's repair word

    static NativeRoomTileState offer() { return {}; }
    static NativeRoomTileState lived(bool current) { return {Kind::lived, current, {}, {}}; }
    static NativeRoomTileState filming(std::optional<QString> progress) { return {Kind::filming, false, progress, {}}; }
    static NativeRoomTileState failed(std::optional<QString> fix) { return {Kind::failed, false, {}, fix}; }

    // Filming and failed places count together as "preparing".
    bool preparing() const { return kind == Kind::filming || kind == Kind::failed; }
    bool operator==(const NativeRoomTileState&) const = default;
};

// The three built-in rooms, in order.
const QStringList& builtInRoomIDs();

// The scene identifiers the places list brings into the library: places on offer without a rest
// part, places and walks in the making; empty, excluded and repeated identifiers left out.
QStringList roomLibraryPlaceIDs(const JSONValue& list, const QStringList& excluding);
// The first walk of the scene that is filming or failed.
std::optional<JSONValue> roomLibraryWalk(const QString& sceneID, const JSONValue& list);
// The library's identifiers when the caller gives none: lived library and built-in rooms, then the
// list's own places.
QStringList roomLibraryIDs(const JSONValue& list, const QStringList& lived);
NativeRoomTileState roomTileState(const QString& sceneID, const JSONValue& list, const QStringList& lived,
                                  const QString& current);
// The "lib:" places on offer without a rest part, in list order.
QStringList roomLibraryOfferIDs(const JSONValue& list);

// A string member, "" when it is missing or of another kind.
inline QString jsonText(const JSONValue& value, const char* key)
{
    return value[key].string();
}

} // namespace palvine
