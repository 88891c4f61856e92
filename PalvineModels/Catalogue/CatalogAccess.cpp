#include "PalvineModels/Catalogue/CatalogAccess.h"

#include <QStringList>

namespace palvine {

CatalogAccess CatalogAccess::resolve(const CatalogTemplate& catalogTemplate, const std::optional<AdoptLimits>& limits,
                                     bool privateMediaAvailable, bool ownerMediaAvailable)
{
    static const QStringList handledKits{QStringLiteral("dog"), QStringLiteral("cat"), QStringLiteral("human"),
                                         QStringLiteral("memorial"), QStringLiteral("animal")};
    static const QStringList kitsWithoutPrivateMedia{QStringLiteral("dog"), QStringLiteral("cat")};

    if (!catalogTemplate.kit || !handledKits.contains(*catalogTemplate.kit))
        return webOnly();
    if (!privateMediaAvailable && !ownerMediaAvailable && !kitsWithoutPrivateMedia.contains(*catalogTemplate.kit))
        return webOnly();
    if (limits) {
        const auto at = limits->home.constFind(catalogTemplate.id);
        if (at != limits->home.constEnd())
            return home(at.value());
    }
    if (catalogTemplate.opensAt)
        return early();
    if (limits && limits->adoptMax && limits->adopted >= *limits->adoptMax)
        return full();
    return available();
}

bool CatalogAccess::validName(const QString& name)
{
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed.size() <= 12;
}

} // namespace palvine
