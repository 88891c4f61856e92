#pragma once

#include "PalvineKit/Rooms/NativePlaySheetEntry.h"

namespace palvine {

// A titled group of play entries in display order; the title may be empty.
struct NativePlaySheetGroup {
    QString id;
    QString title;
    QList<NativePlaySheetEntry> entries;
};

} // namespace palvine
