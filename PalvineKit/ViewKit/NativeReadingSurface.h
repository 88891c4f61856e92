#pragma once

#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QRectF>

class QPainter;

namespace palvine {

// The shared card surface: card fill, a one-pixel ink border and, in the light scheme, a contact
// shadow plus an optional elevation shadow. A painter: hosts call paint() from paintEvent.
struct NativeReadingSurface {
    double corner = 20;
    bool elevated = true;

    // The margin around the surface its shadows need (a host keeps it free).
    static constexpr double shadowMargin = 22;

    void paint(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const;
    // The two halves of paint(), for hosts whose shadow is painted by the parent.
    void paintShadows(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const;
    void paintSurface(QPainter& painter, const QRectF& rect, const NativeEnvironmentValues& env) const;

    // The values the paint uses, for hosts and tests.
    double borderOpacity(const NativeEnvironmentValues& env) const { return env.increasedContrast ? 0.5 : 0.04; }
    double borderWidth(const NativeEnvironmentValues& env) const { return env.increasedContrast ? 1 : env.hairline(); }
    double contactShadowOpacity(const NativeEnvironmentValues& env) const;
    double elevationShadowOpacity(const NativeEnvironmentValues& env) const;
};

} // namespace palvine
