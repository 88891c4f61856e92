#pragma once

#include "PalvineModels/Account/CompanionSummary.h"
#include "PalvineModels/Clips/ClientPack.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// One opened companion: the companion, its clip pack, its scenes as open objects and its revisions.
struct CompanionDetail {
    CompanionSummary pet;
    std::optional<ClientPack> pack;
    QList<JSONValue> scenes;
    std::optional<JSONValue> build;
    std::optional<qint64> stateRevision;
    std::optional<QString> mediaRevision;

    // This detail's media with the companion and state revision of `other`.
    CompanionDetail replacingPet(const CompanionDetail& other) const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionDetail);

} // namespace palvine
