#include "PalvineMac/Shell/MacMoveToApplications.h"

namespace palvine {

bool MacMoveToApplications::shouldOfferMove(const QString& path, const QString& home)
{
    QString own = home;
    if (!own.endsWith(QLatin1Char('/')))
        own += QLatin1Char('/');
    own += QLatin1String("Applications/");
    if (!path.startsWith(QLatin1String("/Applications/")) && !path.startsWith(own))
        return true;
    return path.contains(QLatin1String("/AppTranslocation/"));
}

bool MacMoveToApplications::offerWanted(const std::optional<QString>& version,
                                        const std::optional<QString>& declinedVersion)
{
    return !declinedVersion || *declinedVersion != version.value_or(QString());
}

} // namespace palvine
