#include "PalvineModels/Catalogue/CatalogTemplate.h"

namespace palvine {

bool CatalogTemplate::isPersonKit(const QString& kit)
{
    return kit == u"human" || kit == u"memorial";
}

bool CatalogTemplate::isPetKit(const QString& kit)
{
    return kit == u"dog" || kit == u"cat" || kit == u"animal";
}

bool CatalogTemplate::isPerson() const
{
    return isPersonKit(kit.value_or(QString()));
}

bool CatalogTemplate::isPet() const
{
    return isPetKit(kit.value_or(QString()));
}

QString CatalogTemplate::familyLabelKey() const
{
    if (isPerson())
        return QStringLiteral("adopt.tabs.person");
    if (isPet())
        return QStringLiteral("adopt.tabs.pet");
    return QStringLiteral("native.companion");
}

} // namespace palvine

namespace palvine {

const auto& CatalogProfile::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("tagline", &CatalogProfile::tagline),
                                               field("introduction", &CatalogProfile::introduction));
    return fields;
}

PALVINE_CODING_DEFINE(CatalogProfile);

const auto& CatalogTemplate::codingFields()
{
    using coding::field;
    using T = CatalogTemplate;
    static const auto fields = std::make_tuple(
        field("id", &T::id), field("slug", &T::slug), field("displayName", &T::displayName), field("breed", &T::breed),
        field("bio", &T::bio), field("species", &T::species), field("kit", &T::kit),
        field("personalityPreset", &T::personalityPreset), field("personalityProfile", &T::personalityProfile),
        field("personaName", &T::personaName), field("gender", &T::gender), field("interests", &T::interests),
        field("voiceAssetId", &T::voiceAssetId), field("coverUrl", &T::coverUrl),
        field("sampleClipUrl", &T::sampleClipUrl), field("featuredProfile", &T::featuredProfile),
        field("opensAt", &T::opensAt), field("recommended", &T::recommended));
    return fields;
}

PALVINE_CODING_DEFINE(CatalogTemplate);

} // namespace palvine
