#include "PalvineKit/ViewKit/NativeReadingSurface.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeShapes.h"

#include <QPainter>

namespace palvine {

double NativeReadingSurface::contactShadowOpacity(const NativeEnvironmentValues& env) const
{
    return env.scheme == ColorScheme::dark || env.increasedContrast ? 0 : 0.06;
}

double NativeReadingSurface::elevationShadowOpacity(const NativeEnvironmentValues& env) const
{
    return env.scheme == ColorScheme::dark || env.increasedContrast || !elevated ? 0 : 0.12;
}

void NativeReadingSurface::paint(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const
{
    paintShadows(painter, rect, env);
    paintSurface(painter, rect, env);
}

void NativeReadingSurface::paintShadows(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const
{
    const QColor shadowInk = NativeCreationStyle::ink(ColorScheme::light);
    NativeShapes::shadow(painter, rect, corner, withOpacity(shadowInk, elevationShadowOpacity(env)), 12, 10);
    NativeShapes::shadow(painter, rect, corner, withOpacity(shadowInk, contactShadowOpacity(env)), 1, 1);
}

void NativeReadingSurface::paintSurface(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const
{
    NativeShapes::fill(painter, rect, corner, NativeCreationStyle::card(env.scheme));
    NativeShapes::strokeInside(painter, rect, corner,
                               withOpacity(NativeCreationStyle::ink(env.scheme), borderOpacity(env)), borderWidth(env));
}

} // namespace palvine
