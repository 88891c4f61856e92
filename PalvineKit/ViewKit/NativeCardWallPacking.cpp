#include "PalvineKit/ViewKit/NativeCardWallPacking.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace palvine {

QList<NativeCardWallPacking::Placement> NativeCardWallPacking::pack(const QList<Span>& spans, int columns)
{
    const int w = std::max(1, columns);
    std::vector<std::vector<bool>> grid;
    const auto taken = [&grid](int r, int c) { return r < static_cast<int>(grid.size()) && grid[r][c]; };

    QList<Placement> placements;
    for (const Span& span : spans) {
        const int a = std::clamp(span.columns, 1, w);
        const int b = std::max(1, span.rows);
        for (int r = 0;; ++r) {
            int found = -1;
            for (int c = 0; c <= w - a && found < 0; ++c) {
                bool fits = true;
                for (int y = r; y < r + b && fits; ++y)
                    for (int x = c; x < c + a && fits; ++x)
                        fits = !taken(y, x);
                if (fits)
                    found = c;
            }
            if (found < 0)
                continue;
            while (static_cast<int>(grid.size()) < r + b)
                grid.emplace_back(w, false);
            for (int y = r; y < r + b; ++y)
                for (int x = found; x < found + a; ++x)
                    grid[y][x] = true;
            placements.append({found, r, a, b});
            break;
        }
    }

    const int rows = rowCount(placements);
    for (int y = 0; y < rows; ++y) {
        std::vector<bool> covered(w, false);
        for (const Placement& p : placements) {
            if (p.rows > 1 && p.row <= y && y < p.row + p.rows)
                for (int x = p.column; x < p.column + p.columns && x < w; ++x)
                    covered[x] = true;
        }
        int s = 0;
        while (s < w) {
            if (covered[s]) {
                ++s;
                continue;
            }
            int e = s;
            while (e < w && !covered[e])
                ++e;
            std::vector<qsizetype> members;
            for (qsizetype i = 0; i < placements.size(); ++i) {
                const Placement& p = placements[i];
                if (p.rows == 1 && p.row == y && p.column >= s && p.column < e)
                    members.push_back(i);
            }
            std::stable_sort(members.begin(), members.end(),
                             [&](qsizetype l, qsizetype r) { return placements[l].column < placements[r].column; });
            if (!members.empty()) {
                int used = 0;
                for (qsizetype i : members)
                    used += placements[i].columns;
                for (int free = (e - s) - used; free > 0; --free) {
                    qsizetype narrowest = members.front();
                    for (qsizetype i : members)
                        if (placements[i].columns < placements[narrowest].columns)
                            narrowest = i;
                    ++placements[narrowest].columns;
                }
                int x = s;
                for (qsizetype i : members) {
                    placements[i].column = x;
                    x += placements[i].columns;
                }
            }
            s = e;
        }
    }
    return placements;
}

int NativeCardWallPacking::rowCount(const QList<Placement>& placements)
{
    int rows = 0;
    for (const Placement& p : placements)
        rows = std::max(rows, p.row + p.rows);
    return rows;
}

int NativeCardWallPacking::columns(double width, double minimumCardWidth, double spacing)
{
    const double quotient = std::floor((width + spacing) / (minimumCardWidth + spacing));
    // A non-finite quotient is a caller's mistake; the smallest wall is the safe answer.
    if (!std::isfinite(quotient))
        return 3;
    return static_cast<int>(std::clamp(quotient, 3.0, 6.0));
}

} // namespace palvine
