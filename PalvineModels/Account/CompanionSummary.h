#pragma once

#include "PalvineModels/Account/PersistedState.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// The catalogue template a companion was made from, as embedded in the companion.
struct PetTemplateRef {
    std::optional<QString> id;
    QString slug;
    QString displayName;
    std::optional<QString> breed;
    std::optional<QString> coverUrl;
    QString kit;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(PetTemplateRef);

// One companion of the account, as listed; identified by `id`. `settings` keeps the service's own
// (snake-case) keys, such as "welcome_seen".
struct CompanionSummary {
    QString id;
    QString name;
    std::optional<PetTemplateRef> template_;
    std::optional<QString> userAddress;
    QString personality;
    QString sceneId;
    PersistedState state;
    JSONValue settings;
    std::optional<QString> createdAt;
    qint64 dayCount = 0;
    std::optional<qint64> identityVersion;
    std::optional<QString> resolvedKit;
    std::optional<bool> repairRequired;
    std::optional<bool> preparing;
    std::optional<bool> hasPreparation;
    std::optional<QString> personaId;

    // The usable kit identifier (a kit family, optionally "@" and a variant number), or the empty text.
    QString kitId() const;
    // Whether the user must go through the companion's preparation before it is used.
    bool needsPreparation() const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionSummary);

} // namespace palvine
