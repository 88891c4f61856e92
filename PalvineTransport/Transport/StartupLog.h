#pragma once

#include "Platform/Log.h"

namespace palvine {

// The start-up logger ("com.palvine.app", "Startup"): media and snapshot events of the first minutes.
PALVINE_DECLARE_LOG_CATEGORY(logStartup)

} // namespace palvine
