#include "PalvineKit/RoomScreen/NativeMacRPSCover.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QPainter>

namespace palvine {

namespace {

constexpr double fingerBand = 40;
constexpr double palmHeight = 36;
constexpr double overlap = 5;
constexpr double fingerWidth = 7;
constexpr double fingerGap = 2;
constexpr double spreadDegrees = 14;

} // namespace

NativeMacRPSCover::NativeMacRPSCover(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("games.rpsCover"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ViewEnvironment::track(this);
}

QColor NativeMacRPSCover::skin()
{
    return NativeCreationStyle::rpsSkin();
}

QSize NativeMacRPSCover::sizeHint() const
{
    return {static_cast<int>(3 * handWidth + 2 * handSpacing), static_cast<int>(handHeight)};
}

void NativeMacRPSCover::paintHand(QPainter& painter, QPointF bottomLeft, int fingers, const QColor& gold)
{
    const QRectF palm(bottomLeft.x(), bottomLeft.y() - palmHeight, handWidth, palmHeight);
    // The fingers stand on a 40-point band whose bottom the palm overlaps by 5 points.
    const double bandBottom = palm.top() + overlap;
    const double rowWidth = fingers * fingerWidth + std::max(0, fingers - 1) * fingerGap;
    double x = palm.center().x() - rowWidth / 2;
    for (int i = 0; i < fingers; ++i) {
        const double height = i == 1 ? 39 : 33;
        const QRectF finger(x, bandBottom - height, fingerWidth, height);
        painter.save();
        if (fingers == 2) {
            const QPointF pivot(finger.center().x(), finger.bottom());
            painter.translate(pivot);
            painter.rotate(i == 0 ? -spreadDegrees : spreadDegrees);
            painter.translate(-pivot);
        }
        NativeShapes::fill(painter, finger, fingerWidth / 2, skin());
        painter.restore();
        x += fingerWidth + fingerGap;
    }
    NativeShapes::fill(painter, palm, 12, skin());
    if (fingers == 0) {
        // Three knuckle lines, 6 points apart, centred on the fist.
        const double stack = 3 * 1 + 2 * 6;
        double y = palm.center().y() - stack / 2;
        for (int i = 0; i < 3; ++i) {
            NativeShapes::fill(painter, QRectF(palm.center().x() - 13, y, 26, 1), 0.5, gold);
            y += 7;
        }
    }
    NativeShapes::strokeInside(painter, palm, 12, withOpacity(gold, 0.4), 1);
}

void NativeMacRPSCover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold = NativeCreationStyle::gold(ViewEnvironment::values(this).scheme);
    const QSizeF content = sizeHint();
    const double left = (width() - content.width()) / 2;
    const double bottom = (height() + content.height()) / 2;
    const int fingers[] = {0, 4, 2};
    for (int i = 0; i < 3; ++i)
        paintHand(painter, QPointF(left + i * (handWidth + handSpacing), bottom), fingers[i], gold);
}

} // namespace palvine
