#include "PalvineKit/Focus/NativeFocusFill.h"

#include "PalvineModels/Rooms/NativeFocusGeometry.h"

#include <QPainter>

#include <cmath>

namespace palvine {

double NativeFocusFill::aspect(const QImage& image)
{
    return double(image.width()) / double(image.height() < 2 ? 1 : image.height());
}

QRectF NativeFocusFill::frame(const QRectF& bounds, std::optional<double> aspect, QPointF focus, QSizeF pictureSize)
{
    if (aspect && std::isfinite(*aspect) && *aspect > 0 && !bounds.isEmpty())
        return NativeFocusGeometry::frame(bounds.size(), *aspect, focus).translated(bounds.topLeft());
    if (pictureSize.isEmpty() || bounds.isEmpty())
        return bounds;
    const QSizeF filled = pictureSize.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    return QRectF(bounds.center() - QPointF(filled.width() / 2, filled.height() / 2), filled);
}

void NativeFocusFill::paint(QPainter& painter, const QRectF& bounds, const QImage& image, std::optional<double> aspect,
                            QPointF focus)
{
    if (image.isNull())
        return;
    painter.save();
    painter.setClipRect(bounds, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame(bounds, aspect, focus, QSizeF(image.size())), image);
    painter.restore();
}

} // namespace palvine
