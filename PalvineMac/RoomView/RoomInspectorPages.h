#pragma once

namespace palvine {

class MacRoomInspector;

// Fills the room inspector's today and props places with their pages; each page owns its session.
void fillRoomInspectorPages(MacRoomInspector& inspector);

} // namespace palvine
