#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup mediaRoutes()
{
    return {};
}

} // namespace palvine::localservice
