#pragma once

#include <memory>

namespace palvine {

class NativeButtonBody;

// The look of one choice chip: a capsule with its label on one line, warm red on the focus tint
// with a coral edge when selected, ink on the card with a hairline edge otherwise.
struct NativeRoomChipStyle {
    bool selected = false;
    std::unique_ptr<NativeButtonBody> body() const;
};

} // namespace palvine
