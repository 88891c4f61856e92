#include "PalvineModels/Desktop/DesktopActivityMachine.h"

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

constexpr double awayIdle = 300;
constexpr double deskIdle = 30;
constexpr double meetingHold = 60;
constexpr double deepWorkStreak = 1200;
constexpr double leastLength = 60;
constexpr double nightShift = 12 * 3600;

double atLeastOneMinute(double seconds)
{
    return std::isnan(seconds) ? leastLength : std::max(seconds, leastLength);
}

double nonNegative(double seconds)
{
    return std::isfinite(seconds) && seconds >= 0 ? seconds : 0.0;
}

void keepLatest(std::optional<DesktopDate>& mark, DesktopDate day)
{
    if (!mark || day > *mark)
        mark = day;
}

} // namespace

DesktopActivityMachine::DesktopActivityMachine(DesktopCalendar calendar, double breakAfter, double longStreakAfter,
                                               const QList<ActivityEvent>& recentEvents)
    : m_calendar(std::move(calendar)), m_breakAfter(atLeastOneMinute(breakAfter)),
      m_longStreakAfter(atLeastOneMinute(longStreakAfter))
{
    for (const ActivityEvent& event : recentEvents) {
        if (event.kind == ActivityEvent::Kind::firstUnlockToday)
            keepLatest(m_unlockDay, m_calendar.startOfDay(event.ts));
        else if (event.kind == ActivityEvent::Kind::lateNight)
            keepLatest(m_lateNightDay, nightDay(event.ts));
    }
}

DesktopDate DesktopActivityMachine::nightDay(DesktopDate t) const
{
    return m_calendar.startOfDay(t - nightShift);
}

DesktopActivityMachine::Output DesktopActivityMachine::update(const DesktopSignals& sample, DesktopDate t)
{
    using Kind = ActivityEvent::Kind;
    QList<ActivityEvent> events;
    const auto emit_ = [&](Kind kind, double duration = 0) {
        events.append(ActivityEvent::make(t, kind, sample.appCategory, duration));
    };

    const double idle = nonNegative(sample.idleSeconds);
    const bool away = sample.screenLocked || sample.sleeping || !sample.sessionActive || idle >= awayIdle;

    bool inMeeting = false;
    if (sample.meetingSignal()) {
        m_meetingUntil.reset();
        inMeeting = true;
    } else {
        if (m_previous && m_previous->meetingSignal())
            m_meetingUntil = t + meetingHold;
        inMeeting = m_meetingUntil && t < *m_meetingUntil;
    }
    if (inMeeting && !m_wasInMeeting)
        emit_(Kind::meetingStarted);
    else if (!inMeeting && m_wasInMeeting)
        emit_(Kind::meetingEnded);
    m_wasInMeeting = inMeeting;

    const DesktopDate today = m_calendar.startOfDay(t);
    const bool unlock = m_previous && m_previous->screenLocked && !sample.screenLocked;

    if (away) {
        if (!m_awaySince) {
            m_awaySince = t - idle;
            if (m_previous)
                emit_(Kind::away);
        }
        m_streakSince.reset();
        m_sentLongStreak = false;
        m_sentBreak = false;
    } else {
        if (unlock && m_unlockDay != today) {
            emit_(Kind::firstUnlockToday);
            m_unlockDay = today;
        }
        if (m_awaySince) {
            emit_(Kind::returnedFromAway, nonNegative(t - *m_awaySince));
            m_awaySince.reset();
        }
        if (!m_streakSince)
            m_streakSince = t;
    }

    if (m_previous && m_previous->appCategory != sample.appCategory)
        emit_(Kind::appFocus);
    if (m_previous) {
        if (sample.focusTimerActive && !m_previous->focusTimerActive)
            emit_(Kind::focusStart);
        else if (!sample.focusTimerActive && m_previous->focusTimerActive)
            emit_(Kind::focusEnd);
    }

    const double streak = nonNegative(t - m_streakSince.value_or(t));

    DesktopActivityState state = DesktopActivityState::away;
    if (!away) {
        const bool busy = sample.focusTimerActive || inMeeting;
        if (!busy && !sample.macOSFocus && idle < deskIdle) {
            if (streak >= m_longStreakAfter && !m_sentLongStreak) {
                emit_(Kind::longStreak, streak);
                m_sentLongStreak = true;
            }
            if (streak >= m_breakAfter && !m_sentBreak) {
                emit_(Kind::breakDue, streak);
                m_sentBreak = true;
            }
        }
        if (idle < deskIdle) {
            const int hour = m_calendar.hour(t);
            const bool lateNight = hour < 5 || (hour == 23 && m_calendar.minute(t) >= 30);
            const DesktopDate night = nightDay(t);
            if (lateNight && m_lateNightDay != night) {
                emit_(Kind::lateNight);
                m_lateNightDay = night;
            }
        }
        if (busy) {
            state = inMeeting ? DesktopActivityState::inMeeting : DesktopActivityState::deepWork;
        } else if (sample.macOSFocus) {
            state = DesktopActivityState::deepWork;
        } else if (idle >= deskIdle) {
            state = DesktopActivityState::idleAtDesk;
            if (m_state != DesktopActivityState::idleAtDesk)
                emit_(Kind::idle, idle);
        } else if (streak >= m_breakAfter) {
            state = DesktopActivityState::breakDue;
        } else if ((sample.appCategory == DesktopAppCategory::code || sample.appCategory == DesktopAppCategory::docs) &&
                   streak >= deepWorkStreak) {
            state = DesktopActivityState::deepWork;
        } else {
            state = DesktopActivityState::normal;
        }
    }

    m_state = state;
    m_previous = sample;
    return Output{state, inMeeting, events};
}

} // namespace palvine
