#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup accountRoutes()
{
    return {};
}

} // namespace palvine::localservice
