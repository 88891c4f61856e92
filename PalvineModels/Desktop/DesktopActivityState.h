#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <array>

namespace palvine {

// What the user is doing at the computer, as the activity machine reads it from the samples.
enum class DesktopActivityState { deepWork, inMeeting, away, breakDue, idleAtDesk, normal };

template <> struct coding::EnumCoding<DesktopActivityState> {
    static constexpr std::array<std::pair<DesktopActivityState, std::string_view>, 6> strings{{
        {DesktopActivityState::deepWork, "deepWork"},
        {DesktopActivityState::inMeeting, "inMeeting"},
        {DesktopActivityState::away, "away"},
        {DesktopActivityState::breakDue, "breakDue"},
        {DesktopActivityState::idleAtDesk, "idleAtDesk"},
        {DesktopActivityState::normal, "normal"},
    }};
};

} // namespace palvine
