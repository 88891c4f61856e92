#include "tools/localservice/core/Routes.h"

#include "tools/localservice/core/LocalService.h"

namespace palvine::localservice {

QList<FixtureRoute> fixtureRoutes()
{
    return {
        {"GET", QStringLiteral("/api/native/v1/capabilities"), QStringLiteral("capabilities.json")},
    };
}

void installComputedRoutes(LocalService& service, const QString& fixtureFolder)
{
    Q_UNUSED(service)
    Q_UNUSED(fixtureFolder)
}

} // namespace palvine::localservice
