#include "PalvineMac/AppModel/AppConfiguration.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/BundleInfo.h"

namespace palvine {

AppConfiguration AppConfiguration::make(const QString& address, QString environment)
{
    AppConfiguration configuration;
    configuration.environment = std::move(environment);
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && address.startsWith(QLatin1String("https://")) && !url.host().isEmpty()) {
        configuration.baseURL = url;
    } else {
        configuration.validationError =
            NativeCopy::text(QStringLiteral("shell.service_address_is_not_configured"), NativeCopy::locale());
    }
    return configuration;
}

AppConfiguration AppConfiguration::fromBundle()
{
    return make(BundleInfo::string(QStringLiteral("PalvineAPIBaseURL")).value_or(QString()),
                BundleInfo::string(QStringLiteral("PalvineEnvironment")).value_or(QStringLiteral("unconfigured")));
}

} // namespace palvine
