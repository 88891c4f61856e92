// The account inbox: its rows and the marking of one row read.
#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup inboxRoutes()
{
    return {
        {
            {"GET", QStringLiteral("/api/native/v1/account/notifications"),
             QStringLiteral("account/notifications.json")},
            {"POST", QStringLiteral("/api/notifications/{id}/read"), QStringLiteral("companion/accepted.json")},
        },
        nullptr,
    };
}

} // namespace palvine::localservice
