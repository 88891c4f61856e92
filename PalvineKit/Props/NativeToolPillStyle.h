#pragma once

#include "PalvineKit/ViewKit/NativeButtonBody.h"

namespace palvine {

// The pill button of the tool pages: a capsule of the given height, filled with ink when selected and
// with a faint ink wash otherwise.
struct NativeToolPillStyle {
    bool selected = false;
    double height = 32;
    std::unique_ptr<NativeButtonBody> body() const;
};

} // namespace palvine
