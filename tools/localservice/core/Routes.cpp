#include "tools/localservice/core/Routes.h"

#include "tools/localservice/core/LocalService.h"

namespace palvine::localservice {

namespace {

QList<RouteGroup> groups()
{
    return {sessionRoutes(), mediaRoutes(), filesRoutes(), companionRoutes(), accountRoutes(), featuresRoutes()};
}

} // namespace

QList<FixtureRoute> fixtureRoutes()
{
    QList<FixtureRoute> routes{
        {"GET", QStringLiteral("/api/native/v1/capabilities"), QStringLiteral("capabilities.json")},
        {"GET", QStringLiteral("/api/companions"), QStringLiteral("companions.json")},
        {"GET", QStringLiteral("/api/native/v1/companions/{id}"), QStringLiteral("companion-detail.json")},
        {"PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"), QStringLiteral("companion-state.json")},
    };
    for (const RouteGroup& group : groups())
        routes += group.fixtures;
    return routes;
}

void installComputedRoutes(LocalService& service, const QString& fixtureFolder)
{
    for (const RouteGroup& group : groups()) {
        if (group.installComputed)
            group.installComputed(service, fixtureFolder);
    }
}

} // namespace palvine::localservice
