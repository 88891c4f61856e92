#include "tools/localservice/core/Routes.h"

namespace palvine::localservice {

RouteGroup featuresRoutes()
{
    return {};
}

} // namespace palvine::localservice
