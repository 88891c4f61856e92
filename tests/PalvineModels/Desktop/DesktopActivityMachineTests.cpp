#include "PalvineModels/Desktop/DesktopActivityMachine.h"

#include "DesktopTime.h"

#include <gtest/gtest.h>

#include <functional>

using namespace palvine;
using palvine::test::utc;
using palvine::test::utcCalendar;
using Kind = ActivityEvent::Kind;
using State = DesktopActivityState;

namespace {

const DesktopDate noon = utc(2026, 3, 10, 12);

DesktopActivityMachine machine(const QList<ActivityEvent>& recent = {}, double breakAfter = 3600,
                               double longStreakAfter = 3600)
{
    return DesktopActivityMachine(utcCalendar, breakAfter, longStreakAfter, recent);
}

DesktopSignals sample(const std::function<void(DesktopSignals&)>& change = {})
{
    DesktopSignals s;
    if (change)
        change(s);
    return s;
}

QList<Kind> kinds(const DesktopActivityMachine::Output& output)
{
    QList<Kind> result;
    for (const ActivityEvent& event : output.events)
        result.append(event.kind);
    return result;
}

} // namespace

TEST(DesktopActivityMachine, FirstStepsAndTheFrontApplication)
{
    auto m = machine();
    const auto first = m.update(sample(), noon);
    EXPECT_EQ(first, (DesktopActivityMachine::Output{State::normal, false, {}}));
    const auto second = m.update(sample([](auto& s) { s.appCategory = DesktopAppCategory::code; }), noon + 5);
    ASSERT_EQ(second.events.size(), 1);
    EXPECT_EQ(second.events[0], (ActivityEvent{noon + 5, Kind::appFocus, DesktopAppCategory::code, 0}));
}

TEST(DesktopActivityMachine, IdleAtTheDeskIsAnnouncedOnce)
{
    auto m = machine();
    const auto first = m.update(sample([](auto& s) { s.idleSeconds = 45; }), noon);
    EXPECT_EQ(first.state, State::idleAtDesk);
    ASSERT_EQ(kinds(first), QList<Kind>{Kind::idle});
    EXPECT_EQ(first.events[0].durationS, 45);
    const auto second = m.update(sample([](auto& s) { s.idleSeconds = 50; }), noon + 5);
    EXPECT_EQ(second.state, State::idleAtDesk);
    EXPECT_TRUE(second.events.isEmpty());
}

TEST(DesktopActivityMachine, AwayAndBack)
{
    {
        auto m = machine();
        EXPECT_EQ(m.update(sample([](auto& s) { s.idleSeconds = 299.9; }), noon).state, State::idleAtDesk);
        EXPECT_EQ(m.update(sample([](auto& s) { s.idleSeconds = 300; }), noon + 5).state, State::away);
    }
    {
        // A first step that is away dates the absence without announcing it.
        auto m = machine();
        const auto first = m.update(sample([](auto& s) { s.idleSeconds = 400; }), noon);
        EXPECT_EQ(first.state, State::away);
        EXPECT_TRUE(first.events.isEmpty());
        const auto back = m.update(sample(), noon + 100);
        ASSERT_EQ(kinds(back), QList<Kind>{Kind::returnedFromAway});
        EXPECT_EQ(back.events[0].durationS, 500);
    }
}

TEST(DesktopActivityMachine, LockAndUnlockWithTheFirstUnlockOfTheDay)
{
    auto m = machine();
    m.update(sample(), noon);
    const auto locked = m.update(sample([](auto& s) {
                                     s.screenLocked = true;
                                     s.idleSeconds = 2;
                                 }),
                                 noon + 10);
    EXPECT_EQ(kinds(locked), QList<Kind>{Kind::away});
    const auto unlocked = m.update(sample(), noon + 70);
    EXPECT_EQ(kinds(unlocked), (QList<Kind>{Kind::firstUnlockToday, Kind::returnedFromAway}));
    EXPECT_EQ(unlocked.events[1].durationS, 62);
    EXPECT_EQ(unlocked.state, State::normal);

    m.update(sample([](auto& s) { s.screenLocked = true; }), noon + 100);
    EXPECT_EQ(kinds(m.update(sample(), noon + 200)), QList<Kind>{Kind::returnedFromAway});
}

TEST(DesktopActivityMachine, MeetingsHoldSixtySecondsAfterTheLastSignal)
{
    auto m = machine();
    const auto start = m.update(sample([](auto& s) { s.microphoneInUse = true; }), noon);
    EXPECT_EQ(kinds(start), QList<Kind>{Kind::meetingStarted});
    EXPECT_EQ(start.state, State::inMeeting);
    const auto off = m.update(sample(), noon + 10);
    EXPECT_TRUE(off.inMeeting);
    EXPECT_TRUE(m.update(sample(), noon + 69).inMeeting);
    const auto end = m.update(sample(), noon + 70);
    EXPECT_FALSE(end.inMeeting);
    EXPECT_EQ(kinds(end), QList<Kind>{Kind::meetingEnded});

    auto sharing = machine();
    EXPECT_EQ(sharing.update(sample([](auto& s) { s.screenSharing = true; }), noon).state, State::inMeeting);

    auto lockedCall = machine();
    const auto out = lockedCall.update(sample([](auto& s) {
                                           s.screenLocked = true;
                                           s.cameraInUse = true;
                                       }),
                                       noon);
    EXPECT_EQ(out.state, State::away);
    EXPECT_TRUE(out.inMeeting);
    EXPECT_EQ(kinds(out), QList<Kind>{Kind::meetingStarted});
}

TEST(DesktopActivityMachine, StreakEventsComeOncePerStreakAndWaitForAFreeDesk)
{
    struct Case {
        const char* name;
        std::function<bool(double)> focus; // focus timer on at second s
        double firstEventAt;
        QList<Kind> firstEvents;
    };
    const Case cases[] = {
        {"plain", [](double) { return false; }, 3600, {Kind::longStreak, Kind::breakDue}},
        {"focus from 3000 to 4000",
         [](double s) { return s >= 3000 && s < 4000; },
         4000,
         {Kind::focusEnd, Kind::longStreak, Kind::breakDue}},
    };
    for (const Case& c : cases) {
        auto m = machine();
        QList<std::pair<double, DesktopActivityMachine::Output>> streakSteps;
        for (double s = 0; s <= 5000; s += 5) {
            const auto out = m.update(sample([&](auto& x) {
                                          x.appCategory = DesktopAppCategory::chat;
                                          x.focusTimerActive = c.focus(s);
                                      }),
                                      noon + s);
            if (c.focus(s)) {
                EXPECT_EQ(out.state, State::deepWork) << c.name << s;
            }
            if (out.events.contains(ActivityEvent::make(noon + s, Kind::breakDue, DesktopAppCategory::chat, s)))
                streakSteps.append({s, out});
            if (s > c.firstEventAt) {
                EXPECT_EQ(out.state, State::breakDue) << c.name << s;
            }
        }
        ASSERT_EQ(streakSteps.size(), 1) << c.name;
        EXPECT_EQ(streakSteps[0].first, c.firstEventAt) << c.name;
        EXPECT_EQ(kinds(streakSteps[0].second), c.firstEvents) << c.name;
        EXPECT_EQ(streakSteps[0].second.events.last().durationS, c.firstEventAt) << c.name;
    }
}

TEST(DesktopActivityMachine, DeepWorkAfterTwentyMinutesInCodeOrDocs)
{
    const struct {
        DesktopAppCategory category;
        double at;
        State state;
    } cases[] = {
        {DesktopAppCategory::code, 1195, State::normal},      {DesktopAppCategory::code, 1200, State::deepWork},
        {DesktopAppCategory::docs, 1200, State::deepWork},    {DesktopAppCategory::browser, 1200, State::normal},
        {DesktopAppCategory::browser, 3600, State::breakDue},
    };
    for (const auto& c : cases) {
        auto m = machine();
        m.update(sample([&](auto& s) { s.appCategory = c.category; }), noon);
        EXPECT_EQ(m.update(sample([&](auto& s) { s.appCategory = c.category; }), noon + c.at).state, c.state) << c.at;
    }
}

TEST(DesktopActivityMachine, LateNightOncePerNight)
{
    auto m = machine();
    const auto late = [&](DesktopDate t, double idle = 0) {
        return m.update(sample([&](auto& s) { s.idleSeconds = idle; }), t)
            .events.contains(ActivityEvent{t, Kind::lateNight, DesktopAppCategory::other, 0});
    };
    EXPECT_FALSE(late(utc(2026, 3, 10, 23, 29)));
    EXPECT_FALSE(late(utc(2026, 3, 10, 23, 29, 30), 40));
    EXPECT_TRUE(late(utc(2026, 3, 10, 23, 30)));
    EXPECT_FALSE(late(utc(2026, 3, 11, 1, 0)));
    EXPECT_FALSE(late(utc(2026, 3, 11, 23, 45), 40));
    EXPECT_TRUE(late(utc(2026, 3, 11, 23, 46)));
}

TEST(DesktopActivityMachine, RecentEventsKeepTheOnceADayMarks)
{
    EXPECT_EQ(machine({}, 10, 10).breakAfter(), 60);
    EXPECT_EQ(machine({}, std::nan(""), 10).breakAfter(), 60);

    const auto unlocks = [](const QList<ActivityEvent>& recent) {
        auto m = machine(recent);
        m.update(sample([](auto& s) { s.screenLocked = true; }), noon);
        return m.update(sample(), noon + 10).events.first().kind == Kind::firstUnlockToday;
    };
    EXPECT_FALSE(unlocks({ActivityEvent{utc(2026, 3, 10, 8), Kind::firstUnlockToday, DesktopAppCategory::other, 0}}));
    EXPECT_TRUE(unlocks({ActivityEvent{utc(2026, 3, 9, 8), Kind::firstUnlockToday, DesktopAppCategory::other, 0}}));

    const QList<ActivityEvent> lateTonight{
        ActivityEvent{utc(2026, 3, 10, 0, 30), Kind::lateNight, DesktopAppCategory::other, 0}};
    auto early = machine(lateTonight);
    EXPECT_TRUE(early.update(sample(), utc(2026, 3, 10, 2)).events.isEmpty());
    auto evening = machine(lateTonight);
    EXPECT_EQ(kinds(evening.update(sample(), utc(2026, 3, 10, 23, 40))), QList<Kind>{Kind::lateNight});
}
