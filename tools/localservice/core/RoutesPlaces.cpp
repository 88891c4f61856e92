// A companion's places and scenes: the places list, asking for a walk to be filmed, the scene tasks.
#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup placesRoutes()
{
    const QString c = QStringLiteral("/api/companions/{id}");
    const QString n = QStringLiteral("/api/native/v1/companions/{id}");
    return {
        {
            {"GET", c + QStringLiteral("/places"), QStringLiteral("places/places.json")},
            {"GET", c + QStringLiteral("/scenes"), QStringLiteral("places/scenes.json")},
            {"POST", c + QStringLiteral("/places"), QStringLiteral("companion/accepted.json"), 202},
            {"GET", n + QStringLiteral("/life/scenes"), QStringLiteral("places/scene-tasks.json")},
            {"POST", n + QStringLiteral("/life/scenes"), QStringLiteral("companion/accepted.json"), 202},
        },
        nullptr,
    };
}

} // namespace palvine::localservice
