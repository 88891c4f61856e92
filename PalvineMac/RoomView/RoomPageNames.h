#pragma once

#include <QString>

#include <optional>

namespace palvine {

// The names by which other parts of the application ask a room window for a page: what kind each
// is, and which names the room accepts at all. Names arrive from links, widgets and menus, so
// anything outside the known forms is refused.
namespace RoomPageNames {

// "together", "stage" and "guide": pages of the play tray.
bool isStageKind(const QString& name);
// Features the room opens itself: "skills.learnable", "rps", "game:...", "games", "chatPhoto",
// "voiceCall", "focus", "goodnight".
bool isFeature(const QString& name);
// The room picked by a "place:" name; none for other names.
std::optional<QString> placeRoom(const QString& name);
// A stage kind, a feature, "rooms", "place:" with a room identifier, or a plain page name.
bool isKnown(const QString& name);
} // namespace RoomPageNames

} // namespace palvine
