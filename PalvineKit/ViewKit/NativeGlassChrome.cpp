#include "PalvineKit/ViewKit/NativeGlassChrome.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"

#include <QLinearGradient>
#include <QPainter>

namespace palvine {

void nativeMaterial(QPainter& painter, const QRectF& rect, double corner, ColorScheme scheme)
{
    const QColor base =
        scheme == ColorScheme::dark ? NativeCreationStyle::nightShade() : NativeCreationStyle::card(ColorScheme::light);
    NativeShapes::fill(painter, rect, corner, withOpacity(base, 0.55));
}

double NativeGlassChrome::shadowMargin() const
{
    switch (kind) {
    case NativeGlassKind::frost:
        return 40;
    case NativeGlassKind::light:
        return 10;
    case NativeGlassKind::media:
        break;
    }
    return 0;
}

namespace {

void strokeGradient(QPainter& painter, const QRectF& rect, double corner, const QColor& first, const QColor& second)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, first);
    gradient.setColorAt(1, second);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QBrush(gradient), 1);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPath(NativeShapes::shape(rect.adjusted(0.5, 0.5, -0.5, -0.5), std::max(0.0, corner - 0.5)));
    painter.restore();
}

} // namespace

void NativeGlassChrome::paint(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const
{
    const QColor white = NativeCreationStyle::white();
    const QColor night = NativeCreationStyle::night();
    if (kind == NativeGlassKind::media) {
        if (!env.reduceTransparency && !env.increasedContrast) {
            nativeMaterial(painter, rect, corner, ColorScheme::dark);
            NativeShapes::fill(painter, rect, corner, withOpacity(night, 0.42));
        } else {
            NativeShapes::fill(painter, rect, corner, withOpacity(night, env.increasedContrast ? 1.0 : 0.96));
        }
        NativeShapes::strokeInside(painter, rect, corner, withOpacity(white, env.increasedContrast ? 0.6 : 0.18), 1);
        return;
    }
    const bool frost = kind == NativeGlassKind::frost;
    if (!env.increasedContrast && shadow) {
        NativeShapes::shadow(painter, rect, corner, withOpacity(night, frost ? 0.3 : 0.1), frost ? 22 : 6,
                             frost ? 18 : 4);
    }
    if (env.increasedContrast) {
        NativeShapes::fill(painter, rect, corner, NativeCreationStyle::card(env.scheme));
    } else if (env.reduceTransparency) {
        NativeShapes::fill(painter, rect, corner, withOpacity(NativeCreationStyle::paper(env.scheme), 0.96));
    } else {
        nativeMaterial(painter, rect, corner, env.scheme);
        NativeShapes::fill(painter, rect, corner,
                           withOpacity(NativeCreationStyle::paper(env.scheme), frost ? 0.84 : 0.38));
    }
    const QColor primary = NativeCreationStyle::ink(env.scheme);
    if (env.increasedContrast)
        strokeGradient(painter, rect, corner, withOpacity(primary, 0.4), withOpacity(primary, 0.4));
    else if (env.scheme == ColorScheme::dark)
        strokeGradient(painter, rect, corner, withOpacity(white, 0.18), withOpacity(white, 0.12));
    else
        strokeGradient(painter, rect, corner, withOpacity(white, 0.82), withOpacity(white, 0.55));
}

} // namespace palvine
