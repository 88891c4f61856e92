#include "PalvineModels/Desktop/DesktopLifePolicy.h"
#include "PalvineModels/Desktop/DesktopLineSafety.h"
#include "PalvineModels/Desktop/DesktopLines.h"
#include "PalvineModels/Desktop/LocalLineWriter.h"

#include "DesktopTime.h"
#include "tests/support/CoroutineDriver.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace palvine;
using palvine::test::utc;
using palvine::test::utcCalendar;
using Line = DesktopLineKind;
using Decision = ProactivityDecision;
using Kind = ActivityEvent::Kind;

namespace {

const DesktopDate afternoon = utc(2026, 3, 10, 14);

QList<ActivityEvent> events(std::initializer_list<Kind> kinds)
{
    QList<ActivityEvent> list;
    for (Kind kind : kinds)
        list.append(ActivityEvent{afternoon, kind, DesktopAppCategory::other, 0});
    return list;
}

ProactivityContext context(const std::function<void(ProactivityContext&)>& change = {})
{
    ProactivityContext ctx(afternoon, 1, utcCalendar);
    if (change)
        change(ctx);
    return ctx;
}

ProactivityScorer withoutGestures()
{
    ProactivityScorer scorer;
    for (int i = 0; i < 6; ++i)
        scorer.recordGesture(afternoon, utcCalendar);
    return scorer;
}

} // namespace

TEST(DesktopLifePolicy, PendingKindsFromEvents)
{
    DesktopLifePolicy policy;
    policy.receive(events({Kind::focusStart, Kind::breakDue, Kind::focusStart, Kind::returnedFromAway, Kind::lateNight,
                           Kind::appFocus, Kind::idle}));
    EXPECT_EQ(policy.pending(), (QList<Line>{Line::focusStart, Line::breakDue}));
    policy.receive(events({Kind::longStreak}));
    EXPECT_TRUE(policy.inLongStreak());
    policy.receive(events({Kind::away}));
    EXPECT_FALSE(policy.inLongStreak());
    policy.receive(events({Kind::focusEnd, Kind::meetingEnded}));
    policy.cancelFocus();
    EXPECT_EQ(policy.pending(), (QList<Line>{Line::breakDue, Line::meetingEnded}));
}

TEST(DesktopLifePolicy, Proposals)
{
    using Proposal = DesktopLifePolicy::Proposal;
    struct Case {
        const char* name;
        std::initializer_list<Kind> received;
        ProactivityScorer scorer;
        std::function<void(ProactivityContext&)> change;
        std::optional<qint64> greeting;
        std::optional<qint64> breaks;
        std::optional<Proposal> expected;
    };
    const Case cases[] = {
        {"long streak voices the break",
         {Kind::longStreak, Kind::breakDue},
         {},
         {},
         std::nullopt,
         std::nullopt,
         Proposal{Line::longStreak, Decision::speak, ProactiveAllowanceKind::breakSuggestion}},
        {"meeting", {Kind::breakDue}, {}, [](auto& c) { c.inMeeting = true; }, 1, 1, std::nullopt},
        {"sharing", {Kind::breakDue}, {}, [](auto& c) { c.screenSharing = true; }, 1, 1, std::nullopt},
        {"meeting ended is only gestured",
         {Kind::meetingEnded},
         {},
         {},
         1,
         1,
         Proposal{Line::meetingEnded, Decision::gestureOnly, std::nullopt}},
        {"meeting ended without gestures is passed over",
         {Kind::meetingEnded},
         withoutGestures(),
         {},
         1,
         1,
         std::nullopt},
        {"focus start gestured during focus",
         {Kind::breakDue, Kind::focusStart},
         {},
         [](auto& c) { c.focusTimerActive = true; },
         1,
         1,
         Proposal{Line::focusStart, Decision::gestureOnly, std::nullopt}},
        {"focus passes over the rest",
         {Kind::breakDue, Kind::firstUnlockToday},
         {},
         [](auto& c) { c.focusTimerActive = true; },
         1,
         1,
         std::nullopt},
        {"greeting used up",
         {Kind::firstUnlockToday},
         {},
         {},
         0,
         1,
         Proposal{Line::firstUnlockToday, Decision::gestureOnly, ProactiveAllowanceKind::greeting}},
        {"greeting without a count",
         {Kind::firstUnlockToday},
         {},
         {},
         std::nullopt,
         0,
         Proposal{Line::firstUnlockToday, Decision::speak, ProactiveAllowanceKind::greeting}},
        {"focus end is spoken with its own allowance",
         {Kind::focusEnd},
         {},
         [](auto& c) { c.speakAllowanceRemaining = 0; },
         0,
         0,
         Proposal{Line::focusEnd, Decision::speak, std::nullopt}},
        {"nothing pending", {}, {}, {}, 1, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        DesktopLifePolicy policy;
        policy.receive(events(c.received));
        EXPECT_EQ(policy.proposal(c.scorer, context(c.change), c.greeting, c.breaks), c.expected) << c.name;
    }
}

TEST(DesktopLifePolicy, CompletingALongStreakRemovesTheBreak)
{
    DesktopLifePolicy policy;
    policy.receive(events({Kind::longStreak, Kind::breakDue, Kind::focusEnd}));
    const auto proposal = policy.proposal({}, context(), 1, 1);
    ASSERT_TRUE(proposal);
    policy.complete(*proposal);
    EXPECT_EQ(policy.pending(), QList<Line>{Line::focusEnd});
    EXPECT_TRUE(policy.inLongStreak());
}

TEST(DesktopLifePolicy, StaticQuestions)
{
    EXPECT_TRUE(DesktopLifePolicy::shouldPoll(true, false, false));
    EXPECT_FALSE(DesktopLifePolicy::shouldPoll(true, true, false));
    EXPECT_FALSE(DesktopLifePolicy::shouldPoll(true, false, true));
    EXPECT_FALSE(DesktopLifePolicy::shouldPoll(false, false, false));

    EXPECT_TRUE(DesktopLifePolicy::bubblesAllowed(context([](auto& c) { c.typingBurstInLast60Seconds = true; })));
    EXPECT_FALSE(DesktopLifePolicy::bubblesAllowed(context([](auto& c) { c.macOSFocus = true; })));
    EXPECT_EQ(DesktopLifePolicy::reminderDecision({}, context([](auto& c) { c.focusTimerActive = true; })),
              Decision::hold);
    EXPECT_EQ(DesktopLifePolicy::reminderDecision(withoutGestures(), context()), Decision::speak);

    const struct {
        DesktopDate now;
        std::optional<DesktopDate> lastDay;
        bool typing;
        bool allowed;
    } cases[] = {
        {utc(2026, 3, 10, 20, 59), std::nullopt, false, false},
        {utc(2026, 3, 10, 21, 0), std::nullopt, false, true},
        {utc(2026, 3, 11, 0, 30), std::nullopt, false, false},
        {utc(2026, 3, 10, 22, 0), utc(2026, 3, 10, 21, 5), false, false},
        {utc(2026, 3, 10, 22, 0), utc(2026, 3, 9, 22, 0), false, true},
        {utc(2026, 3, 10, 22, 0), std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        ProactivityContext ctx(c.now, 1, utcCalendar);
        ctx.typingBurstInLast60Seconds = c.typing;
        EXPECT_EQ(DesktopLifePolicy::goodnightAllowed(ctx, true, c.lastDay, utcCalendar), c.allowed) << c.now;
        EXPECT_FALSE(DesktopLifePolicy::goodnightAllowed(ctx, false, c.lastDay, utcCalendar));
    }
}

TEST(DesktopLines, TemplatesByLanguageWithWrappingVariants)
{
    const DesktopLines lines = DesktopLines::fromData(R"({"en":{"breakDue":["a","b","c"]},"fr":{"breakDue":["f"]}})");
    EXPECT_EQ(lines.templateFor(Line::breakDue, "en", 5), "c");
    EXPECT_EQ(lines.templateFor(Line::breakDue, "en", -1), "c");
    EXPECT_EQ(lines.templateFor(Line::breakDue, "en", 0), "a");
    EXPECT_EQ(lines.variants(Line::breakDue, "fr-CA"), QStringList{"f"});
    EXPECT_EQ(lines.variants(Line::breakDue, "pt-BR"), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(lines.variants(Line::focusEnd, "en").isEmpty());
    try {
        lines.templateFor(Line::breakDue, "ja", 0);
        ADD_FAILURE() << "a language without lines has no template";
    } catch (const DesktopLines::Error& error) {
        EXPECT_EQ(error.failure(), DesktopLines::Failure::missingLine);
    }
    EXPECT_THROW(DesktopLines::fromData(R"({"en":["a"]})"), DecodingError);
    EXPECT_EQ(DesktopLines::named("Hi {name}, {name}!", "Mochi"), "Hi Mochi, Mochi!");
}

TEST(DesktopLines, TheBundledTableHasSafeLinesForEveryKindAndLanguage)
{
    const DesktopLines lines = DesktopLines::load();
    for (const QString language : {"en", "zh", "ja", "ko", "fr"}) {
        for (Line kind : allDesktopLineKinds) {
            const QStringList variants = lines.variants(kind, language);
            EXPECT_FALSE(variants.isEmpty()) << language.toStdString() << coding::wireString(kind).toStdString();
            for (const QString& line : variants)
                EXPECT_TRUE(DesktopLineSafety::allows(line, language)) << line.toStdString();
        }
    }
}

TEST(DesktopLineSafety, RefusesWhatMustNotBeShown)
{
    const QString nbsp(QChar(0x00A0));
    const struct {
        QString line;
        QString language;
        bool allowed;
    } cases[] = {
        {QString(180, u'a'), "en", true},
        {QString(181, u'a'), "en", false},
        {"", "en", false},
        {"two\nlines", "en", false},
        {"I am an ai friend", "en", false},
        {"Said the Ai.", "en", false},
        {"Fair enough, maybe a break", "en", true},
        {"I waited all day for you", "en", false},
        {"你忘了我吗", "zh", false},
        {"我好孤单", "zh", false},
        {"私を忘れないで", "ja", false},
        {"나를 잊었어?", "ko", false},
        {"Tu m'as oublié", "fr", false},
        {"Bravo !", "fr", false},
        {"Bravo" + nbsp + "!", "fr", true},
        {"!Bravo", "fr", false},
        {"Bravo !", "en", true},
        {"!Bravo", "en", true},
        {"Pause" + QString(QChar(0x202F)) + "?", "fr-CA", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopLineSafety::allows(c.line, c.language), c.allowed) << c.line.toStdString();
}

TEST(LocalLineWriter, ShowsARewriteOnlyWhenItIsSafeAndKeepsTheName)
{
    const QString templ = "Time for a break, {name}?";
    const struct {
        const char* name;
        QString templateText;
        std::optional<QString> rewrite; // absent: the rewrite fails
        QString shown;
    } cases[] = {
        {"trimmed", templ, QString("  Break time, {name}?\n"), "Break time, {name}?"},
        {"name lost", templ, QString("Break time?"), templ},
        {"no name needed", "Break time?", QString("Pause now?"), "Pause now?"},
        {"unsafe", templ, QString("As an AI, {name}, rest."), templ},
        {"too long", templ, QString(181, u'x') + "{name}", templ},
        {"failure", templ, std::nullopt, templ},
    };
    for (const auto& c : cases) {
        const std::optional<QString> answer = c.rewrite;
        LocalLineWriter writer{[answer](QString, QString, QString) -> QCoro::Task<QString> {
            if (!answer)
                throw std::runtime_error("the model failed");
            co_return *answer;
        }};
        EXPECT_EQ(test::run(writer.line(c.templateText, "", "en")).value, c.shown) << c.name;
    }
    EXPECT_EQ(test::run(LocalLineWriter::onDevice().line(templ, "persona", "en")).value, templ);
    EXPECT_FALSE(LocalLineWriter::onDevice().rewrite);
}

TEST(LocalLineWriter, PromptCutsThePersona)
{
    EXPECT_EQ(LocalLineWriter::instructions().size(), 242);
    const QString prompt = LocalLineWriter::prompt("Line {name}", QString(1000, u'p'), "fr");
    EXPECT_EQ(prompt, "Language: fr\nStyle data: " + QString(600, u'p') + "\nLine: Line {name}");
}
