#include "PalvineModels/Desktop/ProactiveAllowance.h"
#include "PalvineModels/Desktop/ProactivityScorer.h"

#include "DesktopTime.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CoroutineDriver.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace palvine;
using palvine::test::utc;
using palvine::test::utcCalendar;
using Decision = ProactivityDecision;
using Kind = ActivityEvent::Kind;

namespace {

class Defaults : public testing::Test {
protected:
    QTemporaryDir dir;
    UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
};

using LocalProactiveAllowanceTest = Defaults;
using ProactivityPreferencesTest = Defaults;

const ProactivityCandidate lifeLine{Kind::breakDue, 2.0, 1.0, 0.0, false};

ProactivityContext context(DesktopDate now, qint64 allowance = 1)
{
    return ProactivityContext(now, allowance, utcCalendar);
}

} // namespace

TEST_F(LocalProactiveAllowanceTest, OneUsePerKindAndCalendarDay)
{
    const DesktopDate evening = utc(2026, 3, 10, 23, 59);
    LocalProactiveAllowance allowance("user-1", defaults, utcCalendar);
    EXPECT_EQ(test::run(allowance.remaining(ProactiveAllowanceKind::greeting, evening)).value, 1);
    EXPECT_EQ(test::run(allowance.claim(ProactiveAllowanceKind::greeting, evening)).value, true);
    EXPECT_FALSE(allowance.claimNow(ProactiveAllowanceKind::greeting, evening));
    EXPECT_EQ(allowance.remainingNow(ProactiveAllowanceKind::greeting, evening), 0);
    EXPECT_EQ(allowance.remainingNow(ProactiveAllowanceKind::breakSuggestion, evening), 1);
    EXPECT_TRUE(allowance.claimNow(ProactiveAllowanceKind::breakSuggestion, evening));
    EXPECT_EQ(allowance.remainingNow(ProactiveAllowanceKind::greeting, evening + 120), 1);

    EXPECT_EQ(LocalProactiveAllowance("user-1", defaults, utcCalendar)
                  .remainingNow(ProactiveAllowanceKind::greeting, evening),
              0);
    EXPECT_EQ(LocalProactiveAllowance("user-2", defaults, utcCalendar)
                  .remainingNow(ProactiveAllowanceKind::greeting, evening),
              1);
    EXPECT_EQ(defaults.stringValue("desktop.allowance.v1.dXNlci0x.greeting"), "1-2026-3-10");
}

TEST_F(LocalProactiveAllowanceTest, KeysAndDayTexts)
{
    LocalProactiveAllowance empty("", defaults, utcCalendar);
    const DesktopDate day = utc(2026, 3, 10);
    empty.claimNow(ProactiveAllowanceKind::greeting, day);
    EXPECT_TRUE(defaults.contains("desktop.allowance.v1..greeting"));

    defaults.setString("desktop.allowance.v1..breakSuggestion", "1-2026-03-10");
    EXPECT_EQ(empty.remainingNow(ProactiveAllowanceKind::breakSuggestion, day), 1);
}

TEST(ProactivityContext, QuietHours)
{
    const struct {
        int start, end, hour;
        bool quiet;
    } cases[] = {
        {21, 9, 22, true}, {21, 9, 8, true},   {21, 9, 9, false},  {21, 9, 20, false},  {9, 9, 9, false},
        {9, 9, 3, false},  {13, 15, 13, true}, {13, 15, 14, true}, {13, 15, 15, false},
    };
    for (const auto& c : cases) {
        ProactivityContext ctx = context(utc(2026, 3, 10, c.hour, c.hour == 14 ? 59 : 0));
        ctx.quietHoursStart = c.start;
        ctx.quietHoursEnd = c.end;
        EXPECT_EQ(ctx.isQuiet(), c.quiet) << c.start << "-" << c.end << " at " << c.hour;
    }
}

TEST(ProactivityScorer, DecidesByTheRulesInOrder)
{
    const DesktopDate day = utc(2026, 3, 10, 14);
    const DesktopDate night = utc(2026, 3, 10, 22);
    ProactivityScorer usedGestures;
    for (int i = 0; i < 6; ++i)
        usedGestures.recordGesture(day, utcCalendar);
    ProactivityScorer disliked;
    disliked.recordFeedback(ProactivityScorer::Feedback::dismissed, Kind::breakDue, day - 86400 * 2, utcCalendar);
    disliked.recordFeedback(ProactivityScorer::Feedback::ignoredTwoMinutes, Kind::breakDue, day - 86400 * 2,
                            utcCalendar);
    disliked.recordFeedback(ProactivityScorer::Feedback::ignoredTwoMinutes, Kind::breakDue, day - 86400 * 2,
                            utcCalendar);
    ASSERT_EQ(disliked.feedback().value("breakDue").affinity, -2.0);

    struct Case {
        const char* name;
        ProactivityScorer scorer;
        ProactivityCandidate candidate;
        std::function<void(ProactivityContext&)> change;
        DesktopDate at;
        Decision expected;
    };
    ProactivityCandidate requested = lifeLine;
    requested.userRequestedReminder = true;
    ProactivityCandidate annoying = lifeLine;
    annoying.annoyance = 0.5;
    ProactivityCandidate unknownValue = lifeLine;
    unknownValue.value = std::nan("");
    const Case cases[] = {
        {"requested, quiet, no allowance",
         {},
         requested,
         [](auto& c) { c.speakAllowanceRemaining = 0; },
         night,
         Decision::speak},
        {"requested while sharing", {}, requested, [](auto& c) { c.screenSharing = true; }, day, Decision::hold},
        {"free desk", {}, lifeLine, {}, day, Decision::speak},
        {"no allowance", {}, lifeLine, [](auto& c) { c.speakAllowanceRemaining = 0; }, day, Decision::gestureOnly},
        {"no allowance, no gestures", usedGestures, lifeLine, [](auto& c) { c.speakAllowanceRemaining = 0; }, day,
         Decision::hold},
        {"low interruptibility", {}, lifeLine, [](auto& c) { c.interruptibility = 0.4; }, day, Decision::gestureOnly},
        {"quiet hours", {}, lifeLine, {}, night, Decision::gestureOnly},
        {"quiet hours, no gestures", usedGestures, lifeLine, {}, utc(2026, 3, 10, 23), Decision::hold},
        {"morning after quiet hours", {}, lifeLine, {}, utc(2026, 3, 10, 9), Decision::speak},
        {"negative affinity and annoyance", disliked, annoying, {}, day, Decision::drop},
        {"not a number", {}, unknownValue, {}, day, Decision::drop},
        {"not a number in a meeting", {}, unknownValue, [](auto& c) { c.inMeeting = true; }, day, Decision::hold},
        {"typing", {}, lifeLine, [](auto& c) { c.typingBurstInLast60Seconds = true; }, day, Decision::hold},
    };
    for (const Case& c : cases) {
        ProactivityContext ctx = context(c.at);
        if (c.change)
            c.change(ctx);
        EXPECT_EQ(c.scorer.decide(c.candidate, ctx), c.expected) << c.name;
    }
}

TEST(ProactivityScorer, DismissalsDropForTheDayThenMuteForAWeek)
{
    const DesktopDate day = utc(2026, 3, 10, 14);
    ProactivityScorer scorer;
    const auto dismiss = [&](DesktopDate at) {
        scorer.recordFeedback(ProactivityScorer::Feedback::dismissed, Kind::breakDue, at, utcCalendar);
    };
    dismiss(day);
    EXPECT_NE(scorer.decide(lifeLine, context(day)), Decision::drop);
    dismiss(day + 60);
    EXPECT_EQ(scorer.decide(lifeLine, context(day + 120)), Decision::drop);
    dismiss(day + 180);
    EXPECT_EQ(scorer.feedback().value("breakDue").mutedUntil, day + 180 + 7 * 86400);
    EXPECT_EQ(scorer.decide(lifeLine, context(day + 86400)), Decision::drop);
    ProactivityCandidate other = lifeLine;
    other.kind = Kind::focusEnd;
    EXPECT_EQ(scorer.decide(other, context(day + 86400)), Decision::speak);
}

TEST(ProactivityScorer, GestureBudgetAndAffinityBounds)
{
    const DesktopDate day = utc(2026, 3, 10, 14);
    ProactivityScorer scorer;
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(scorer.recordGesture(day, utcCalendar)) << i;
    EXPECT_FALSE(scorer.recordGesture(day, utcCalendar));
    EXPECT_EQ(scorer.gestureAllowanceRemaining(day, utcCalendar), 0);
    EXPECT_EQ(scorer.gestureAllowanceRemaining(utc(2026, 3, 11, 0, 1), utcCalendar), 6);
    EXPECT_TRUE(scorer.recordGesture(utc(2026, 3, 11, 0, 1), utcCalendar));

    for (int i = 0; i < 5; ++i)
        scorer.recordFeedback(ProactivityScorer::Feedback::engaged, Kind::idle, day, utcCalendar);
    EXPECT_EQ(scorer.feedback().value("idle").affinity, 4.0);
    EXPECT_EQ(ProactivityScorer::feedback(-0.5), ProactivityScorer::Feedback::ignoredTwoMinutes);
    EXPECT_FALSE(ProactivityScorer::feedback(0.5));
}

TEST_F(ProactivityPreferencesTest, SavesLoadsAndRefusesDamagedData)
{
    ProactivityPreferences preferences("user-1", defaults);
    EXPECT_EQ(preferences.key(), "desktop.proactivity.v1.dXNlci0x");
    EXPECT_EQ(preferences.load(), ProactivityScorer());

    ProactivityScorer scorer;
    scorer.recordGesture(utc(2026, 3, 10), utcCalendar);
    scorer.recordFeedback(ProactivityScorer::Feedback::dismissed, Kind::lateNight, utc(2026, 3, 10), utcCalendar);
    preferences.save(scorer);
    EXPECT_EQ(ProactivityPreferences("user-1", defaults).load(), scorer);

    defaults.setBytes(preferences.key(), R"({"feedback":{},"gestureDay":10})");
    EXPECT_THROW(preferences.load(), DecodingError);
    defaults.setBytes(preferences.key(), R"({"feedback":{},"gestures":2})");
    EXPECT_EQ(preferences.load().gestureAllowanceRemaining(0, utcCalendar), 6);
    preferences.clear();
    EXPECT_FALSE(defaults.contains(preferences.key()));
}
