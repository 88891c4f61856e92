#include "PalvineModels/Globe/GlobeHomeRegion.h"

#include <QHash>

namespace palvine {

namespace {

const QHash<QString, GlobeCoordinate>& regions()
{
    static const QHash<QString, GlobeCoordinate> table = [] {
        struct Row {
            const char* code;
            double latitude;
            double longitude;
        };
        static constexpr Row rows[] = {
            {"US", 39, -98},  {"CA", 56, -106}, {"MX", 23, -102}, {"BR", -14, -52}, {"AR", -34, -64}, {"GB", 55, -3},
            {"IE", 53, -8},   {"FR", 47, 2},    {"DE", 51, 10},   {"IT", 43, 12},   {"ES", 40, -4},   {"PT", 40, -8},
            {"NL", 52, 5},    {"BE", 51, 4},    {"CH", 47, 8},    {"AT", 48, 14},   {"PL", 52, 19},   {"SE", 62, 15},
            {"NO", 62, 10},   {"DK", 56, 10},   {"FI", 64, 26},   {"IS", 65, -19},  {"GR", 39, 22},   {"TR", 39, 35},
            {"UA", 49, 32},   {"RU", 61, 100},  {"CN", 35, 104},  {"TW", 24, 121},  {"HK", 22, 114},  {"JP", 36, 138},
            {"KR", 36, 128},  {"IN", 21, 79},   {"TH", 15, 101},  {"VN", 16, 108},  {"SG", 1, 104},   {"MY", 4, 102},
            {"ID", -2, 118},  {"PH", 13, 122},  {"AU", -25, 134}, {"NZ", -41, 174}, {"ZA", -29, 25},  {"EG", 27, 30},
            {"MA", 32, -7},   {"NG", 9, 8},     {"KE", 0, 38},    {"AE", 24, 54},   {"SA", 24, 45},   {"IL", 31, 35},
            {"CL", -35, -71}, {"CO", 4, -74},
        };
        QHash<QString, GlobeCoordinate> byCode;
        for (const Row& row : rows)
            byCode.insert(QString::fromLatin1(row.code), GlobeCoordinate(row.latitude, row.longitude));
        return byCode;
    }();
    return table;
}

} // namespace

std::optional<GlobeCoordinate> GlobeHomeRegion::coordinate(const std::optional<QString>& code)
{
    if (!code)
        return std::nullopt;
    const auto& table = regions();
    const auto found = table.constFind(code->toUpper());
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace palvine
