#pragma once

#include "PalvineModels/Desktop/DesktopAppCategory.h"

namespace palvine {

// One sample of what the desktop reports; callers set the fields one by one.
struct DesktopSignals {
    double idleSeconds = 0; // stored as given; the activity machine normalises it
    bool screenLocked = false;
    bool sleeping = false;
    bool sessionActive = true;
    DesktopAppCategory appCategory = DesktopAppCategory::other;
    bool microphoneInUse = false;
    bool cameraInUse = false;
    bool meetingAppFrontmost = false;
    bool calendarMeeting = false;
    bool screenSharing = false;
    bool focusTimerActive = false;
    bool macOSFocus = false; // the desktop's do-not-disturb mode
    bool typingBurstInLast60Seconds = false;

    bool meetingSignal() const
    {
        return microphoneInUse || cameraInUse || meetingAppFrontmost || calendarMeeting || screenSharing;
    }

    // Field by field; a not-a-number idle time makes a sample unequal to every sample.
    bool operator==(const DesktopSignals&) const = default;
};

} // namespace palvine
