#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace palvine {

// Which screen a window frame belongs to, how it is pulled onto it, snapped to its edges, and
// written to and read from text. Pure; screen coordinates with y growing upward, so a frame's top
// edge is its largest y (QRectF's bottom()).
struct NativeWindowPlacement {
    NativeWindowPlacement() = delete;

    static QRectF clamp(const QRectF& frame, const QRectF& visible, QSizeF minimumSize);
    static QRectF screenFrame(const QRectF& frame, const QList<QRectF>& screens, const QRectF& fallback);
    static QRectF fit(const QRectF& frame, const QList<QRectF>& screens, const QRectF& fallback, QSizeF minimumSize);
    static QRectF snap(const QRectF& frame, const QRectF& visible, double threshold);
    static QRectF frameAtTopLeft(const QRectF& anchor, QSizeF size, const QRectF& visible, QSizeF minimumSize);
    static QPointF originBelow(const std::optional<QRectF>& anchor, QSizeF size, const QRectF& visible, double gap);

    // "{{x, y}, {width, height}}".
    static QString string(const QRectF& frame);
    static std::optional<QRectF> frame(const std::optional<QString>& text);
};

} // namespace palvine
