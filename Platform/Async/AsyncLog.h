#pragma once

#include "Platform/Log.h"

namespace palvine {
PALVINE_DECLARE_LOG_CATEGORY(logAsync)
}
