#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

// The linked sign-in accounts of the signed-in user.
RouteGroup signInMethodsRoutes()
{
    return {
        {
            {"GET", QStringLiteral("/api/auth/list-accounts"), QStringLiteral("account/list-accounts.json")},
        },
        nullptr,
    };
}

} // namespace palvine::localservice
