#pragma once

#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QRectF>

class QPainter;

namespace palvine {

enum class NativeGlassKind { frost, light, media };

// The kit's one material: a tinted translucent fill standing for a blurred backdrop.
void nativeMaterial(QPainter& painter, const QRectF& rect, double corner, ColorScheme scheme);

// The translucent surface of bars, pills, panels and cards. A painter: hosts call paint().
struct NativeGlassChrome {
    NativeGlassKind kind = NativeGlassKind::frost;
    double corner = 22;
    // Hosts whose frame leaves no room around the shape draw it without its shadow.
    bool shadow = true;

    // Room the shadow needs below and around the shape.
    double shadowMargin() const;
    void paint(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const;
    // Media chrome draws its content white in the dark scheme.
    ColorScheme contentScheme(const NativeEnvironmentValues& env) const
    {
        return kind == NativeGlassKind::media ? ColorScheme::dark : env.scheme;
    }
};

} // namespace palvine
