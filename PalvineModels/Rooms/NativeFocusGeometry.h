#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace palvine {

// Places content of an aspect ratio so that it covers a viewport and keeps a focus point in view.
class NativeFocusGeometry {
public:
    NativeFocusGeometry() = delete;

    // `focus` is in unit coordinates of the content; the zero rectangle for an empty viewport or a bad aspect.
    static QRectF frame(const QSizeF& viewport, double aspect, const QPointF& focus);
};

} // namespace palvine
