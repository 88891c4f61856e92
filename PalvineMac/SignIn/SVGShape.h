#pragma once

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// A shape drawn from SVG path data in a 48 by 48 design box, with a small reader of its own for
// the commands M, L, H, V, C, S and Z (absolute and relative). The reader never fails: what it does
// not know draws nothing.
struct SVGShape {
    QString data;

    // The path of `data` scaled by the smaller side of `rect` over 48, its origin at the top left.
    QPainterPath path(const QRectF& rect) const;

    static QPainterPath parse(const QString& data);
    static QStringList tokens(const QString& data);

    // The reader's working state while it reads one text.
    struct Reader {
        QPainterPath path;
        QPointF current;
        QPointF subpathStart;
        std::optional<QPointF> control;

        // Carries out one command letter with the numbers collected for it.
        void apply(QChar command, const QList<double>& numbers);
    };

    static constexpr double designSize = 48;
};

} // namespace palvine
