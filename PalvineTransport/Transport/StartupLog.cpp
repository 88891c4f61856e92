#include "PalvineTransport/Transport/StartupLog.h"

namespace palvine {

PALVINE_LOG_CATEGORY(logStartup, "com.palvine.app", "Startup")

} // namespace palvine
