#pragma once

#include "PalvineModels/Desktop/ActivityEvent.h"
#include "PalvineModels/Desktop/DesktopActivityState.h"
#include "PalvineModels/Desktop/DesktopCalendar.h"
#include "PalvineModels/Desktop/DesktopSignals.h"

#include <QList>
#include <optional>

namespace palvine {

// Turns desktop samples into an activity state and the discrete activity events, each emitted once
// where it must be. A value: its owner steps it with samples in time order.
class DesktopActivityMachine {
public:
    struct Output {
        DesktopActivityState state = DesktopActivityState::normal;
        bool inMeeting = false;
        QList<ActivityEvent> events;

        bool operator==(const Output&) const = default;
    };

    // Lengths below 60 seconds (or not a number) become 60; `recentEvents` restore the once-a-day marks.
    DesktopActivityMachine(DesktopCalendar calendar, double breakAfter, double longStreakAfter,
                           const QList<ActivityEvent>& recentEvents);

    Output update(const DesktopSignals& sample, DesktopDate t);

    double breakAfter() const { return m_breakAfter; }
    double longStreakAfter() const { return m_longStreakAfter; }

private:
    DesktopDate nightDay(DesktopDate t) const;

    DesktopCalendar m_calendar;
    double m_breakAfter;
    double m_longStreakAfter;
    std::optional<DesktopSignals> m_previous;
    DesktopActivityState m_state = DesktopActivityState::normal;
    std::optional<DesktopDate> m_meetingUntil;
    bool m_wasInMeeting = false;
    std::optional<DesktopDate> m_awaySince;
    std::optional<DesktopDate> m_streakSince;
    bool m_sentLongStreak = false;
    bool m_sentBreak = false;
    std::optional<DesktopDate> m_unlockDay;
    std::optional<DesktopDate> m_lateNightDay;
};

} // namespace palvine
