#pragma once

#include <memory>

namespace palvine {

class NativeButtonBody;

// The capsule look of a creation layout's footer buttons: a semibold ink label on the card fill with
// a hairline edge, at least 38 points tall.
struct NativeRoomSecondaryActionStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};

} // namespace palvine
