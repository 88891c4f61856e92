#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Desktop/ActivityEvent.h"

#include <array>
#include <optional>

namespace palvine {

// The moments of the user's day for which the desktop companion has a line of its own.
enum class DesktopLineKind {
    firstUnlockToday,
    meetingEnded,
    returnedFromAway,
    lateNight,
    longStreak,
    breakDue,
    focusStart,
    focusEnd,
};

inline constexpr std::array allDesktopLineKinds{
    DesktopLineKind::firstUnlockToday, DesktopLineKind::meetingEnded, DesktopLineKind::returnedFromAway,
    DesktopLineKind::lateNight,        DesktopLineKind::longStreak,   DesktopLineKind::breakDue,
    DesktopLineKind::focusStart,       DesktopLineKind::focusEnd,
};

template <> struct coding::EnumCoding<DesktopLineKind> {
    using K = DesktopLineKind;
    static constexpr std::array<std::pair<K, std::string_view>, 8> strings{{
        {K::firstUnlockToday, "firstUnlockToday"},
        {K::meetingEnded, "meetingEnded"},
        {K::returnedFromAway, "returnedFromAway"},
        {K::lateNight, "lateNight"},
        {K::longStreak, "longStreak"},
        {K::breakDue, "breakDue"},
        {K::focusStart, "focusStart"},
        {K::focusEnd, "focusEnd"},
    }};
};

// The line kind of the same name as the event kind; none for the kinds without a line.
inline std::optional<DesktopLineKind> desktopLineKind(ActivityEvent::Kind event)
{
    return coding::fromWireString<DesktopLineKind>(coding::wireString(event));
}

// The event kind of the same name as the line kind.
inline ActivityEvent::Kind activityEventKind(DesktopLineKind kind)
{
    return *coding::fromWireString<ActivityEvent::Kind>(coding::wireString(kind));
}

} // namespace palvine
