#include "PalvineModels/Rooms/NativeRoomRailRules.h"

#include "PalvineModels/Rooms/NativeRoomTool.h"

#include <QStringList>

namespace palvine {

QList<CompanionAction> NativeRoomRailRules::actions(const QList<CompanionAction>& actions, const QString& kit)
{
    const QString base = NativeRoomTool::baseKit(kit);
    QStringList wanted;
    if (base == QLatin1String("human") || base == QLatin1String("memorial") || base == QLatin1String("human_memorial"))
        wanted = {"laugh", "closer", "call"};
    else if (base == QLatin1String("dog") || base == QLatin1String("cat"))
        wanted = {"pet", "tease", "praise"};
    else if (base == QLatin1String("animal"))
        wanted = {"pet", "praise"};

    QList<CompanionAction> result;
    for (const QString& id : wanted) {
        for (const CompanionAction& action : actions) {
            if (action.id == id) {
                result.append(action);
                break;
            }
        }
    }
    return result;
}

qint64 NativeRoomRailRules::fittingCount(const QList<double>& widths, double available, double fixed, qint64 limit,
                                         double gap)
{
    double total = fixed;
    qint64 count = 0;
    for (const double width : widths) {
        if (count >= limit)
            break;
        // Comparisons with NaN are false, so a width or total that is not a number stops the count.
        if (!(width > 0) || !(available >= total + width + gap))
            break;
        total += width + gap;
        ++count;
    }
    return count;
}

} // namespace palvine
