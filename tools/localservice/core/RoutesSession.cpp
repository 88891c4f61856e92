#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup sessionRoutes()
{
    return {};
}

} // namespace palvine::localservice
