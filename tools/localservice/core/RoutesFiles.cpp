#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup filesRoutes()
{
    return {};
}

} // namespace palvine::localservice
