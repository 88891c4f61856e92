#include "PalvineModels/Desktop/ActivityEvent.h"

#include <cmath>

namespace palvine {

ActivityEvent ActivityEvent::make(DesktopDate ts, Kind kind, DesktopAppCategory appCategory, double durationS)
{
    const bool usable = std::isfinite(durationS) && durationS >= 0;
    return ActivityEvent{ts, kind, appCategory, usable ? durationS : 0.0};
}

const auto& ActivityEvent::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("ts", &ActivityEvent::ts), field("kind", &ActivityEvent::kind),
                                               field("appCategory", &ActivityEvent::appCategory),
                                               field("durationS", &ActivityEvent::durationS));
    return fields;
}
PALVINE_CODING_DEFINE(ActivityEvent);

} // namespace palvine
