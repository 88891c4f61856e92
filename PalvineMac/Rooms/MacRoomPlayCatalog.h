#pragma once

#include "PalvineKit/Rooms/NativePlaySheetEntry.h"

#include <QList>
#include <functional>

namespace palvine {

class MacAppModel;

// The room options of the room play catalogue.
struct MacRoomPlayCatalog {
    // The hide-cards window setting ("palvine.mac.hideRoomCards") as a two-way binding.
    struct Binding {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    // The four room options, read from the model and the binding now; each run reads them again.
    static QList<NativePlaySheetEntry> roomOptions(MacAppModel& model, Binding hideCards);
};

} // namespace palvine
