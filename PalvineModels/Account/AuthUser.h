#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// The signed-in user, with the age and data-use consent that decide whether the user may enter.
struct AuthUser {
    // The consent version the application currently requires.
    static inline const QString currentAIDataConsentVersion = QStringLiteral("2026-11");

    QString id;
    QString email;
    QString name;
    std::optional<QString> image;
    std::optional<QString> ageConfirmedAt;
    std::optional<QString> aiDataConsentAt;
    std::optional<QString> aiDataConsentVersion;

    bool hasCurrentAIDataConsent() const;
    // An age confirmation of any text, the empty one included, counts as given.
    bool canEnterNativeApp() const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AuthUser);

} // namespace palvine
