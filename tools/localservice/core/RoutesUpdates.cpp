#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup updatesRoutes()
{
    return {{
        {"GET", QStringLiteral("/api/native/v1/account/updates"), QStringLiteral("account/updates.json")},
        {"GET", QStringLiteral("/api/native/v1/account/updates/try/{id}"), QStringLiteral("account/updates-try.json")},
    }};
}

} // namespace palvine::localservice
