#include "PalvineKit/ChatThread/NativeChatBubbleShape.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"

#include <QPainter>
#include <algorithm>

namespace palvine {

namespace {
constexpr double lightShadowOpacity = 0.06;
constexpr double shadowRadius = 1.5;
constexpr double shadowDrop = 1;
} // namespace

QPainterPath NativeChatBubbleShape::path(const QRectF& rect, bool mine, bool tail)
{
    const double limit = std::min(rect.width(), rect.height()) / 2;
    const double round = std::min(corner, limit);
    const double tight = std::min(tailCorner, limit);
    const double bottomLeading = tail && !mine ? tight : round;
    const double bottomTrailing = tail && mine ? tight : round;
    QPainterPath shape;
    shape.moveTo(rect.left() + round, rect.top());
    shape.lineTo(rect.right() - round, rect.top());
    shape.arcTo(QRectF(rect.right() - 2 * round, rect.top(), 2 * round, 2 * round), 90, -90);
    shape.lineTo(rect.right(), rect.bottom() - bottomTrailing);
    shape.arcTo(QRectF(rect.right() - 2 * bottomTrailing, rect.bottom() - 2 * bottomTrailing, 2 * bottomTrailing,
                       2 * bottomTrailing),
                0, -90);
    shape.lineTo(rect.left() + bottomLeading, rect.bottom());
    shape.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bottomLeading, 2 * bottomLeading, 2 * bottomLeading), 270, -90);
    shape.lineTo(rect.left(), rect.top() + round);
    shape.arcTo(QRectF(rect.left(), rect.top(), 2 * round, 2 * round), 180, -90);
    shape.closeSubpath();
    return shape;
}

QColor NativeChatBubbleShape::fill(bool mine, ColorScheme scheme)
{
    return mine ? NativeCreationStyle::warmRed(ColorScheme::light) : NativeCreationStyle::card(scheme);
}

double NativeChatBubbleShape::shadowOpacity(bool mine, ColorScheme scheme)
{
    return mine || scheme == ColorScheme::dark ? 0 : lightShadowOpacity;
}

void NativeChatBubbleShape::paint(QPainter& painter, const QRectF& rect, bool mine, bool tail, ColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (const double opacity = shadowOpacity(mine, scheme); opacity > 0) {
        // A soft edge: a few widening rings below the bubble fading out.
        for (int ring = 3; ring >= 1; --ring) {
            const double grow = shadowRadius * ring / 3;
            painter.setBrush(withOpacity(NativeCreationStyle::shadowInk(), opacity / 3));
            painter.drawPath(path(rect.adjusted(-grow, -grow + shadowDrop, grow, grow + shadowDrop), mine, tail));
        }
    }
    painter.setBrush(fill(mine, scheme));
    painter.drawPath(path(rect, mine, tail));
    painter.restore();
}

} // namespace palvine
