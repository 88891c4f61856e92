#pragma once

#include <QList>

namespace palvine {

// Places cards of one or two columns and rows on a wall grid: first fit in the caller's order, then
// one-row cards stretched so no row ends in a gap. Pure.
struct NativeCardWallPacking {
    NativeCardWallPacking() = delete;

    struct Span {
        int columns = 1;
        int rows = 1;
        bool operator==(const Span&) const = default;
    };
    struct Placement {
        int column = 0;
        int row = 0;
        int columns = 1;
        int rows = 1;
        bool operator==(const Placement&) const = default;
    };

    static QList<Placement> pack(const QList<Span>& spans, int columns);
    static int rowCount(const QList<Placement>& placements);
    // (width + spacing) / (minimumCardWidth + spacing), whole part, kept within 3 ... 6.
    static int columns(double width, double minimumCardWidth, double spacing);
};

} // namespace palvine
