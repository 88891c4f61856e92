#include "PalvineModels/Plaza/PlazaCategoryVisibility.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace palvine {

QStringList PlazaCategoryVisibility::keys(const QList<PlazaCategory>& categories)
{
    // Keys count as equal by canonical form and sort by Unicode scalar (not UTF-16 unit) order.
    std::vector<std::pair<QList<uint>, QString>> kept;
    for (const PlazaCategory& category : categories) {
        if (category.key == u"all" || category.count <= 0)
            continue;
        QList<uint> scalars = category.key.normalized(QString::NormalizationForm_C).toUcs4();
        const bool seen = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == scalars; });
        if (!seen)
            kept.emplace_back(std::move(scalars), category.key);
    }
    if (kept.size() < 2)
        return {};
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end());
    });
    QStringList result{QStringLiteral("all")};
    for (const auto& entry : kept)
        result.append(entry.second);
    return result;
}

} // namespace palvine
