#include "tools/localservice/core/Routes.h"

#include "tools/localservice/core/LocalService.h"

namespace palvine::localservice {

QList<FixtureRoute> fixtureRoutes()
{
    return {
        {"GET", QStringLiteral("/api/native/v1/capabilities"), QStringLiteral("capabilities.json")},
        {"GET", QStringLiteral("/api/companions"), QStringLiteral("companions.json")},
        {"GET", QStringLiteral("/api/native/v1/companions/{id}"), QStringLiteral("companion-detail.json")},
        {"PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"), QStringLiteral("companion-state.json")},
    };
}

void installComputedRoutes(LocalService& service, const QString& fixtureFolder)
{
    Q_UNUSED(service)
    Q_UNUSED(fixtureFolder)
}

} // namespace palvine::localservice
