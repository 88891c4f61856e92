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
