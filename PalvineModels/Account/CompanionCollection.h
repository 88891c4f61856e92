#pragma once

#include "PalvineModels/Account/CompanionCapacity.h"
#include "PalvineModels/Account/CompanionSummary.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace palvine {

// How many companions the account has adopted from the catalogue and may adopt, and which templates
// already have a companion at home (template id -> companion id).
struct AdoptLimits {
    qint64 adopted = 0;
    std::optional<qint64> adoptMax; // absent: no cap
    QMap<QString, QString> home;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AdoptLimits);

// The account's companions, as the service lists them, with the adoption limits and the capacity.
// Decoded only.
struct CompanionCollection {
    QList<CompanionSummary> pets;
    std::optional<AdoptLimits> limits;
    std::optional<CompanionCapacity> capacity;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionCollection);

} // namespace palvine
