#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace palvine {

// A picture that covers its frame, cropped so that a focus point of it (unit coordinates from the top
// left) lands as near the frame's centre as covering allows.
class NativeFocusFill {
public:
    NativeFocusFill() = delete;

    // The aspect ratio of a picture for framing: a height below 2 counts as 1.
    static double aspect(const QImage& image);
    // Where the picture is drawn inside `bounds`. With no usable aspect ratio the picture is scaled to
    // fill the bounds around their centre, keeping its own proportions.
    static QRectF frame(const QRectF& bounds, std::optional<double> aspect, QPointF focus, QSizeF pictureSize);
    // Draws the picture in that frame, clipped to `bounds`.
    static void paint(QPainter& painter, const QRectF& bounds, const QImage& image, std::optional<double> aspect,
                      QPointF focus);
};

} // namespace palvine
