#pragma once

#include "PalvineKit/Rooms/NativePlaySheetEntry.h"

#include <functional>

namespace palvine {

// The four switches of the room's play sheet: room sound, background sound, hiding the room's cards
// and automatic night. Each setting is read when the entries are built and again when one runs.
struct NativeRoomPlayOptions {
    struct Setting {
        std::function<bool()> get;
        std::function<void(bool)> set; // applies and saves the new value
    };
    Setting sound;
    Setting background;
    Setting hideCards;
    Setting autoNight;

    QList<NativePlaySheetEntry> entries() const;
};

} // namespace palvine
