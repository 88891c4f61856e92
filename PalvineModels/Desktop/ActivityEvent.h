#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Desktop/DesktopAppCategory.h"
#include "PalvineModels/Desktop/DesktopCalendar.h"

#include <array>

namespace palvine {

// One discrete moment of desktop activity, as the activity machine emits it and the event buffer keeps it.
struct ActivityEvent {
    enum class Kind {
        appFocus,
        idle,
        meetingStarted,
        meetingEnded,
        away,
        returnedFromAway,
        firstUnlockToday,
        lateNight,
        longStreak,
        breakDue,
        focusStart,
        focusEnd,
    };

    DesktopDate ts = 0;
    Kind kind = Kind::appFocus;
    DesktopAppCategory appCategory = DesktopAppCategory::other;
    double durationS = 0; // the length the event carries; stored as decoded

    // An event whose negative or non-finite duration becomes 0.
    static ActivityEvent make(DesktopDate ts, Kind kind, DesktopAppCategory appCategory, double durationS = 0);

    bool operator==(const ActivityEvent&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ActivityEvent);

inline constexpr std::array allActivityEventKinds{
    ActivityEvent::Kind::appFocus,         ActivityEvent::Kind::idle,       ActivityEvent::Kind::meetingStarted,
    ActivityEvent::Kind::meetingEnded,     ActivityEvent::Kind::away,       ActivityEvent::Kind::returnedFromAway,
    ActivityEvent::Kind::firstUnlockToday, ActivityEvent::Kind::lateNight,  ActivityEvent::Kind::longStreak,
    ActivityEvent::Kind::breakDue,         ActivityEvent::Kind::focusStart, ActivityEvent::Kind::focusEnd,
};

template <> struct coding::EnumCoding<ActivityEvent::Kind> {
    using K = ActivityEvent::Kind;
    static constexpr std::array<std::pair<K, std::string_view>, 12> strings{{
        {K::appFocus, "appFocus"},
        {K::idle, "idle"},
        {K::meetingStarted, "meetingStarted"},
        {K::meetingEnded, "meetingEnded"},
        {K::away, "away"},
        {K::returnedFromAway, "returnedFromAway"},
        {K::firstUnlockToday, "firstUnlockToday"},
        {K::lateNight, "lateNight"},
        {K::longStreak, "longStreak"},
        {K::breakDue, "breakDue"},
        {K::focusStart, "focusStart"},
        {K::focusEnd, "focusEnd"},
    }};
};

} // namespace palvine
