#pragma once

#include "PalvineModels/JSONValue.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace palvine {

// The companion's opacity in a small bitmap (at most 192 pixels on its longer side when made from
// an image), with the figure's bounding box, for hit tests in normalised frame coordinates.
class TouchMatte {
public:
    // Throws PlatformError "fileReadCorruptFile" for a size outside 1..4096 or a wrong pixel count.
    TouchMatte(int width, int height, std::vector<quint8> alpha);
    // From the bytes of an encoded image whose red component is the opacity; throws the same error.
    static TouchMatte fromImageData(const QByteArray& bytes);

    int width() const { return m_width; }
    int height() const { return m_height; }
    std::optional<QRectF> bounds() const { return m_bounds; }
    const std::vector<quint8>& alpha() const { return m_alpha; }

    bool isOpaque(double x, double y) const;
    std::optional<QPointF> firstOpaquePoint(const std::function<bool(QPointF)>& where) const;
    QList<int> rgbaPixels() const;

    bool operator==(const TouchMatte&) const = default;

private:
    int m_width;
    int m_height;
    std::optional<QRectF> m_bounds;
    std::vector<quint8> m_alpha;
};

// The stage's aspect-fill placement of the video with a horizontal focal point, both ways.
namespace StageTouchProjection {
std::optional<QPointF> viewPoint(QPointF normalized, QSizeF size, double aspect, double focalX);
std::optional<QPointF> normalizedPoint(QPointF view, QSizeF size, double aspect, double focalX);
} // namespace StageTouchProjection

// A point on the companion inside one of the named zones and visible in the view, for touches that
// start from a control rather than from pointing at the body.
namespace TouchAccessibility {
std::optional<QPointF> point(const std::optional<TouchMatte>& matte, const JSONValue& zones, QSizeF size, double aspect,
                             double focalX);
} // namespace TouchAccessibility

} // namespace palvine
