#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace palvine {

// The pure geometry of the keepsake board: tile sizes and places, a free spot for a new item, a
// dragged tile kept on the board, the first string's three tiles, and where the board may hang in
// the room. Sizes are view points; normalised points are fractions of the board's width and height.
// A placement is a JSON object with the optional numbers "x", "y", "rot" (degrees) and "scale".
class NativeBoardGeometry {
public:
    NativeBoardGeometry() = delete;

    static constexpr double tileWidth = 112;
    static constexpr double tileHeight = 140;

    static double tileScale(QSizeF size, double scale);
    // The axis-aligned box around the rotated tile, kept 8 points inside the board where it fits.
    static QRectF tileBounds(const JSONValue& at, QSizeF size);
    // Columns 0, 1 and 2 hang at one sixth, one half and five sixths of the width.
    static QPointF firstStringCenter(qint64 column, QSizeF size);
    // The placement on a 25 by 25 grid that overlaps the items least, and is farthest from them and the edges.
    static JSONValue automaticPlacement(const QList<JSONValue>& items, QSizeF size, double rotation);
    // The normalised point in board points, kept `halfExtent` + 8 points inside where the board allows.
    static QPointF containedCenter(QPointF normalized, QSizeF size, double halfExtent);
    static QPointF drag(QPointF origin, QSizeF translation, QSizeF size);
    // The square of side `size` in which the board hangs clear of the controls and the subject, or none.
    static std::optional<QRectF> hanging(double size, QRectF view, const QList<QRectF>& controls,
                                         std::optional<QRectF> subject, std::optional<QPointF> preferred);
};

} // namespace palvine
