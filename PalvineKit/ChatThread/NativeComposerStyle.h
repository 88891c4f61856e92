#pragma once

#include "PalvineKit/ViewKit/ColorScheme.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"

#include <QRectF>
#include <memory>

class QPainter;

namespace palvine {

class NativeButton;

// The composer's field surface: a 24-point rounded card with a hairline border that turns warm red
// while the field has focus, and a faint shadow in the light scheme. A painter: hosts call paint().
struct NativeComposerField {
    static constexpr double corner = 24;

    bool focused = false;
    void paint(QPainter& painter, const QRectF& rect, ColorScheme scheme) const;
};

// The composer's send button: a 36-point red face on a darker disc, soft and flat when disabled.
struct NativeSendButtonStyle {
    std::unique_ptr<NativeButtonBody> body() const;
};

// Makes `button` a chip toggle: checkable, drawn on when checked, flipping on each activation.
void applyChipToggleStyle(NativeButton* button);

} // namespace palvine
