#pragma once

#include "PalvineModels/Catalogue/CompanionAction.h"

#include <QList>
#include <QString>

namespace palvine {

// Which quick actions the room's rail shows, and how many of its buttons fit.
class NativeRoomRailRules {
public:
    NativeRoomRailRules() = delete;

    // The rail's actions for the base kit, in rail order; each identifier takes its first matching action.
    static QList<CompanionAction> actions(const QList<CompanionAction>& actions, const QString& kit);
    // How many of the first `limit` buttons fit in `available` after `fixed`, each adding its gap.
    static qint64 fittingCount(const QList<double>& widths, double available, double fixed, qint64 limit, double gap);
};

} // namespace palvine
