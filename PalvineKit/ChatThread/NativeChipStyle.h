#pragma once

#include "PalvineKit/ViewKit/NativeButtonBody.h"

#include <QColor>
#include <memory>
#include <optional>

namespace palvine {

// The chat's capsule chips (reasons, suggestions): a selected chip or a suggestion is rose with a
// brick label and a coral border (or `tint`); others the soft fill with ink. Labels wrap within
// `maxWidth` instead of being cut.
struct NativeChipStyle {
    bool on = false;
    std::optional<QColor> tint;
    bool suggestion = false;
    double maxWidth = 300;
    std::unique_ptr<NativeButtonBody> body() const;
};

// The thread's circular icon buttons: a 36-point soft circle inside a 44-point hit square.
struct NativeChatIconButtonStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};

} // namespace palvine
