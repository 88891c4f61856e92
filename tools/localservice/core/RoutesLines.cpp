// A companion's room lines: the table of prepared lines, asking for more, the greeting of the day and
// the warm-up.
#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup linesRoutes()
{
    const QString n = QStringLiteral("/api/native/v1/companions/{id}/life");
    return {
        {
            {"GET", n + QStringLiteral("/lines"), QStringLiteral("lines/lines.json")},
            {"POST", n + QStringLiteral("/lines"), QStringLiteral("companion/accepted.json"), 202},
            {"GET", n + QStringLiteral("/greeting"), QStringLiteral("lines/greeting.json")},
            {"POST", n + QStringLiteral("/warm"), QStringLiteral("companion/accepted.json"), 202},
        },
        nullptr,
    };
}

} // namespace palvine::localservice
