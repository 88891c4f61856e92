#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// The featured texts of a catalogue template.
struct CatalogProfile {
    std::optional<QString> tagline;
    std::optional<QString> introduction;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CatalogProfile);

// One catalogue entry from which the user adopts a companion; identified by `id`. Its kit decides its
// family: exactly "human" or "memorial" for people, "dog", "cat" or "animal" for pets, neither otherwise.
struct CatalogTemplate {
    QString id;
    QString slug;
    QString displayName;
    std::optional<QString> breed;
    std::optional<QString> bio;
    QString species;
    std::optional<QString> kit;
    QString personalityPreset;
    std::optional<JSONValue> personalityProfile;
    std::optional<QString> personaName;
    std::optional<QString> gender;
    std::optional<QStringList> interests;
    std::optional<QString> voiceAssetId;
    std::optional<QString> coverUrl;
    std::optional<QString> sampleClipUrl;
    std::optional<CatalogProfile> featuredProfile;
    std::optional<QString> opensAt; // present while the template is not open yet
    std::optional<bool> recommended;

    bool isPerson() const;
    bool isPet() const;
    // "adopt.tabs.person", "adopt.tabs.pet" or "native.companion".
    QString familyLabelKey() const;

    static bool isPersonKit(const QString& kit);
    static bool isPetKit(const QString& kit);

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CatalogTemplate);

} // namespace palvine
