#pragma once

#include "PalvineKit/ViewKit/ColorScheme.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace palvine {

// The chat bubble: 18-point corners, the bottom corner on the speaker's side tightened to 6 when it
// has a tail; the user's bubble is the light warm red in both schemes, the companion's the card colour.
struct NativeChatBubbleShape {
    NativeChatBubbleShape() = delete;

    static constexpr double corner = 18;
    static constexpr double tailCorner = 6;

    static QPainterPath path(const QRectF& rect, bool mine, bool tail);
    static QColor fill(bool mine, ColorScheme scheme);
    // The shadow's opacity: only the companion's bubble in the light scheme casts one.
    static double shadowOpacity(bool mine, ColorScheme scheme);
    // Fills the bubble with its soft shadow into `rect`.
    static void paint(QPainter& painter, const QRectF& rect, bool mine, bool tail, ColorScheme scheme);
};

} // namespace palvine
