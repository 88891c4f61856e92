#pragma once

#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Meeting/NativeFirstMeeting.h"

namespace palvine {

// The state change that records a completed first meeting: "settings" with "met_at" (now) and
// "first_meeting" with the entry time and the touch zones; nothing else of the record.
JSONValue::Object firstMeetingStateBody(const NativeFirstMeeting& meeting);

} // namespace palvine
