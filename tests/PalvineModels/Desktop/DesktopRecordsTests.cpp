#include "PalvineModels/Desktop/ActivityEvent.h"
#include "PalvineModels/Desktop/DesktopActivityState.h"
#include "PalvineModels/Desktop/DesktopAppClassifier.h"
#include "PalvineModels/Desktop/DesktopFocusTimer.h"
#include "PalvineModels/Desktop/DesktopSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace palvine;

TEST(ActivityEvent, MakingOneKeepsOnlyAFiniteNonNegativeDuration)
{
    const struct {
        double given;
        double stored;
    } cases[] = {{-5, 0}, {std::numeric_limits<double>::infinity(), 0}, {std::nan(""), 0}, {12.5, 12.5}, {0, 0}};
    for (const auto& c : cases) {
        const ActivityEvent event =
            ActivityEvent::make(10, ActivityEvent::Kind::idle, DesktopAppCategory::code, c.given);
        EXPECT_EQ(event.durationS, c.stored) << c.given;
    }
}

TEST(ActivityEvent, DecodesAllFourKeysStrictlyAndKeepsTheStoredDuration)
{
    const ActivityEvent decoded = coding::decode<ActivityEvent>(
        QByteArray(R"({"ts":12.5,"kind":"away","appCategory":"chat","durationS":-5,"extra":true})"));
    EXPECT_EQ(decoded, (ActivityEvent{12.5, ActivityEvent::Kind::away, DesktopAppCategory::chat, -5}));

    const char* failing[] = {
        R"({"ts":1,"kind":"Away","appCategory":"chat","durationS":0})",
        R"({"ts":1,"kind":"nap","appCategory":"chat","durationS":0})",
        R"({"ts":1,"kind":"away","appCategory":"Code","durationS":0})",
        R"({"ts":1,"kind":"away","appCategory":"chat"})",
        R"({"kind":"away","appCategory":"chat","durationS":0})",
    };
    for (const char* text : failing)
        EXPECT_THROW(coding::decode<ActivityEvent>(QByteArray(text)), DecodingError) << text;

    const ActivityEvent event{3, ActivityEvent::Kind::longStreak, DesktopAppCategory::docs, 60};
    EXPECT_EQ(coding::decode<ActivityEvent>(coding::encodeToBytes(event)), event);
}

TEST(DesktopRecords, RawValuesAndCaseOrder)
{
    EXPECT_FALSE(coding::fromWireString<DesktopAppCategory>("Code"));
    EXPECT_EQ(coding::fromWireString<DesktopAppCategory>("code"), DesktopAppCategory::code);
    EXPECT_EQ(coding::fromWireString<DesktopActivityState>("idleAtDesk"), DesktopActivityState::idleAtDesk);
    EXPECT_EQ(allActivityEventKinds.front(), ActivityEvent::Kind::appFocus);
    EXPECT_EQ(allActivityEventKinds[1], ActivityEvent::Kind::idle);
    EXPECT_EQ(allActivityEventKinds[2], ActivityEvent::Kind::meetingStarted);
    EXPECT_EQ(allActivityEventKinds[10], ActivityEvent::Kind::focusStart);
    EXPECT_EQ(allActivityEventKinds.back(), ActivityEvent::Kind::focusEnd);
    EXPECT_EQ(allDesktopAppCategories.size(), 7u);
}

TEST(DesktopSignals, DefaultsMeetingSignalAndEquality)
{
    const DesktopSignals plain;
    EXPECT_TRUE(plain.sessionActive);
    EXPECT_EQ(plain.appCategory, DesktopAppCategory::other);
    EXPECT_EQ(plain.idleSeconds, 0);
    EXPECT_FALSE(plain.screenLocked || plain.sleeping || plain.microphoneInUse || plain.cameraInUse ||
                 plain.meetingAppFrontmost || plain.calendarMeeting || plain.screenSharing || plain.focusTimerActive ||
                 plain.macOSFocus || plain.typingBurstInLast60Seconds);
    EXPECT_FALSE(plain.meetingSignal());

    const struct {
        bool DesktopSignals::* flag;
        bool meeting;
    } cases[] = {
        {&DesktopSignals::microphoneInUse, true},     {&DesktopSignals::cameraInUse, true},
        {&DesktopSignals::meetingAppFrontmost, true}, {&DesktopSignals::calendarMeeting, true},
        {&DesktopSignals::screenSharing, true},       {&DesktopSignals::typingBurstInLast60Seconds, false},
        {&DesktopSignals::focusTimerActive, false},   {&DesktopSignals::macOSFocus, false},
    };
    for (const auto& c : cases) {
        DesktopSignals sample;
        sample.*(c.flag) = true;
        EXPECT_EQ(sample.meetingSignal(), c.meeting);
        EXPECT_NE(sample, plain);
    }
    DesktopSignals unknownIdle;
    unknownIdle.idleSeconds = std::nan("");
    EXPECT_NE(unknownIdle, unknownIdle);
}

TEST(DesktopFocusTimer, StartsOnlyForOneToFourteenFortyMinutesAndNeverCountsBelowZero)
{
    const double t = 1000;
    DesktopFocusTimer timer;
    EXPECT_FALSE(timer.isRunning(t));
    EXPECT_EQ(timer.remaining(t), 0);
    ASSERT_TRUE(timer.start(1440, t));
    EXPECT_EQ(timer.deadline, t + 86400);
    ASSERT_TRUE(timer.start(1, t));
    EXPECT_FALSE(timer.start(0, t));
    EXPECT_FALSE(timer.start(1441, t));
    EXPECT_EQ(timer.deadline, t + 60);
    EXPECT_EQ(timer.remaining(t), 60);
    EXPECT_EQ(timer.remaining(t + 60), 0);
    EXPECT_FALSE(timer.isRunning(t + 60));
    EXPECT_EQ(timer.remaining(t + 90), 0);
    EXPECT_TRUE(timer.deadline);
    timer.stop();
    EXPECT_FALSE(timer.deadline);
}

TEST(DesktopAppClassifier, TheTableWinsThenTheApplicationCategory)
{
    using C = DesktopAppCategory;
    const struct {
        std::optional<QString> bundleID;
        std::optional<QString> category;
        C expected;
    } cases[] = {
        {"COM.APPLE.SAFARI", std::nullopt, C::browser},
        {"com.apple.safari", std::nullopt, C::browser},
        {"com.apple.dt.Xcode", std::nullopt, C::code},
        {"com.apple.mobilesms", std::nullopt, C::chat},
        {"us.zoom.xos", "public.app-category.developer-tools", C::meeting},
        {"com.example.unknown", "public.app-category.business", C::docs},
        {"com.example.unknown", "Public.app-category.music", C::other},
        {"com.example.unknown", "public.app-category.games", C::other},
        {"com.apple.Safari.beta", std::nullopt, C::other},
        {std::nullopt, std::nullopt, C::other},
        {"", "public.app-category.video", C::media},
        // This desktop's desktop file ids and freedesktop categories.
        {"org.mozilla.firefox.desktop", std::nullopt, C::browser},
        {"Code.desktop", std::nullopt, C::code},
        {"org.gnome.Terminal.desktop", "GNOME;GTK;System;TerminalEmulator;", C::code},
        {"unknown.desktop", "GNOME;GTK;AudioVideo;Player;", C::media},
        {"unknown.desktop", "Network;InstantMessaging;", C::chat},
        {"unknown.desktop", "Office;WordProcessor;", C::docs},
        {"unknown.desktop", "Network;WebBrowser;", C::browser},
        {"unknown.desktop", "Game;", C::other},
        {"unknown.desktop", "development;", C::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopAppClassifier::category(c.bundleID, c.category), c.expected)
            << c.bundleID.value_or("-").toStdString() << " " << c.category.value_or("-").toStdString();
    }
}

TEST(DesktopAppClassifier, MeetingAppsComeOnlyFromTheTable)
{
    const struct {
        std::optional<QString> bundleID;
        bool meeting;
    } cases[] = {
        {"com.microsoft.teams2", true},    {"US.ZOOM.XOS", true},      {"com.tinyspeck.slackmacgap", false},
        {"com.example.unknown", false},    {std::nullopt, false},      {"us.zoom.Zoom.desktop", true},
        {"teams-for-linux.desktop", true}, {"firefox.desktop", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopAppClassifier::isMeetingApp(c.bundleID), c.meeting) << c.bundleID.value_or("-").toStdString();
}
