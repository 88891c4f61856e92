#pragma once

#include "PalvineKit/ViewKit/NativeText.h"

namespace palvine {

// The selectable text of a bubble: as wide as its longest line up to the room it gets, wrapping
// below that, never cut.
class NativeChatBubbleText : public NativeText {
    Q_OBJECT
public:
    NativeChatBubbleText(const QString& text, bool mine, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace palvine
