#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup sharedPhotosRoutes()
{
    return {{{"GET", QStringLiteral("/api/native/v1/companions/{id}/life/photo-sources"),
              QStringLiteral("companion/life-photo-sources.json")}}};
}

} // namespace palvine::localservice
