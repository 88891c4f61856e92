#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup companionRoutes()
{
    return {};
}

} // namespace palvine::localservice
