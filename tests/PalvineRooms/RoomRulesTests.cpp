#include "PalvineKit/Rooms/NativeMacRoomCard.h"
#include "PalvineKit/Rooms/NativeMacRoomsSession.h"
#include "PalvineKit/Rooms/NativeRoomAccess.h"
#include "PalvineKit/Rooms/NativeRoomList.h"
#include "PalvineKit/Rooms/NativeRoomReplyFeedback.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"

#include "Platform/UserDefaults.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/TemporaryHome.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace palvine {

namespace {

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

TEST(RoomAccess, FirstMatchingRuleWins)
{
    struct Case {
        bool away, heldHere, changing, sending, desktop;
        const char* key; // nullptr: allowed
    } cases[] = {
        {true, true, true, true, true, "b2.trip_away"},
        {false, true, true, true, false, "native.changingRoom"},
        {false, true, false, true, false, "native.loading"},
        {false, true, false, false, false, nullptr},
        {false, false, false, false, true, nullptr},
        {false, false, false, false, false, "shell.audio_and_interaction_are_in_another_window"},
    };
    for (const Case& c : cases) {
        const auto access = NativeRoomAccess::evaluate(c.away, c.heldHere, c.changing, c.sending, c.desktop);
        EXPECT_EQ(access.enterBlockedMessage, c.key ? std::optional<QString>(copy(c.key)) : std::nullopt)
            << (c.key ? c.key : "allowed");
    }
}

class MovedInWording : public test::TemporaryHome {
protected:
    void SetUp() override
    {
        TemporaryHome::SetUp();
        UserDefaults::standard().setString("palvine.native.language", "en");
    }
};

TEST_F(MovedInWording, HomeLivedLastWeekOrTheDate)
{
    const QTimeZone utc = QTimeZone::utc();
    const QDateTime wednesday(QDate(2026, 3, 11), QTime(12, 0), utc);
    const NativeWeekCalendar monday{Qt::Monday, utc};
    const NativeWeekCalendar sunday{Qt::Sunday, utc};
    const auto at = [&](int month, int day) { return QDateTime(QDate(2026, month, day), QTime(9, 0), utc); };
    struct Case {
        const char* id;
        bool ready;
        std::optional<QDateTime> movedIn;
        QDateTime now;
        NativeWeekCalendar calendar;
        std::optional<QString> expected;
    } cases[] = {
        {"cloud-day", true, std::nullopt, wednesday, monday, macLocalized("mac.rooms.homeSince")},
        {"cloud-day", false, std::nullopt, wednesday, monday, std::nullopt},
        {"moon-night", true, std::nullopt, wednesday, monday, copy("places.lived")},
        {"moon-night", true, at(3, 2), wednesday, monday, macLocalized("mac.rooms.movedLastWeek")},
        {"moon-night", true, at(3, 9), wednesday, monday, "Moved in Mar 9"},
        {"moon-night", true, at(2, 23), wednesday, monday, "Moved in Feb 23"},
        // Now on Monday the 9th: Sunday the 8th is last week when weeks start on Monday only.
        {"moon-night", true, at(3, 8), at(3, 9), monday, macLocalized("mac.rooms.movedLastWeek")},
        {"moon-night", true, at(3, 8), at(3, 9), sunday, "Moved in Mar 8"},
    };
    for (const Case& c : cases) {
        const NativeMacRoom room{c.id, "T", std::nullopt, c.ready, false, c.movedIn};
        EXPECT_EQ(NativeMacRoom::movedInText(room, c.now, c.calendar), c.expected)
            << c.id << " " << (c.movedIn ? c.movedIn->toString(Qt::ISODate).toStdString() : "none");
    }
    UserDefaults::standard().setString("palvine.native.language", "fr");
    const NativeMacRoom room{"moon-night", "T", std::nullopt, true, false, at(3, 9)};
    EXPECT_EQ(NativeMacRoom::movedInText(room, wednesday, monday), "Emménagé le 9 mars")
        << "the date follows the texts' language";
}

TEST(RoomCard, BadgesFooterAndEntry)
{
    using Case_ = NativePlaceBadgeKind::Case;
    using Footer = NativeMacRoomCard::Footer;
    const auto badge = [](Case_ c) { return std::optional<NativePlaceBadgeKind>(NativePlaceBadgeKind::of(c)); };
    struct Case {
        const char* name;
        bool current;
        bool ready;
        const char* list;
        std::optional<NativePlaceBadgeKind> badge;
        std::optional<NativePlaceBadgeKind> extra;
        Footer footer;
        bool subtitle;
    } cases[] = {
        {"current with a failed walk", true, true, R"({"walks":[{"scene_id":"r","state":"failed"}]})",
         badge(Case_::here), badge(Case_::walkFailed), Footer::note, false},
        {"failed walk with retry", false, true, R"({"walks":[{"scene_id":"r","state":"failed","retry":true}]})",
         badge(Case_::walkFailed), std::nullopt, Footer::retry, false},
        {"retry given as a number", false, true, R"({"walks":[{"scene_id":"r","state":"failed","retry":1}]})",
         badge(Case_::walkFailed), std::nullopt, Footer::note, false},
        {"filming walk", false, true, R"({"walks":[{"scene_id":"r","state":"filming"}]})", badge(Case_::walkFilming),
         std::nullopt, Footer::progress, true},
        {"resting place", false, true, R"({"places":[{"scene_id":"r","state":"filming","rest":{}}]})",
         badge(Case_::resting), std::nullopt, Footer::progress, true},
        {"moved-in place", false, true, R"({"places":[{"scene_id":"r","state":"ready","rest":{}}]})",
         badge(Case_::movedIn), std::nullopt, Footer::none, true},
        {"no rest entry", false, true, R"({"places":[{"scene_id":"r","state":"filming","rest":null}]})", std::nullopt,
         std::nullopt, Footer::none, true},
        {"not ready", false, false, "{}", std::nullopt, std::nullopt, Footer::none, true},
    };
    for (const Case& c : cases) {
        NativeMacRoomCard::Context context;
        context.list = json(c.list);
        context.now = QDateTime::currentDateTimeUtc();
        const NativeMacRoom room{"r", "Room", std::nullopt, c.ready, c.current, std::nullopt};
        const auto card = NativeMacRoomCard::make(room, context);
        EXPECT_EQ(card.badge, c.badge) << c.name;
        EXPECT_EQ(card.extraBadge, c.extra) << c.name;
        EXPECT_EQ(card.footer, c.footer) << c.name;
        EXPECT_EQ(card.subtitle.has_value(), c.subtitle) << c.name;
        EXPECT_EQ(card.entryEnabled, c.ready) << c.name;
        EXPECT_EQ(card.ring, c.current) << c.name;
    }
    NativeMacRoomCard::Context context;
    context.list = json("{}");
    const NativeMacRoom unready{"r", "Room", std::nullopt, false, false, std::nullopt};
    EXPECT_EQ(NativeMacRoomCard::make(unready, context).subtitle, copy("shell.no_playable_footage_yet"));
    context.blocked = true;
    const NativeMacRoom ready{"r", "Room", std::nullopt, true, false, std::nullopt};
    EXPECT_FALSE(NativeMacRoomCard::make(ready, context).entryEnabled);
    context.tiles.insert("r", {std::nullopt, "media/r.jpg"});
    EXPECT_EQ(NativeMacRoomCard::make(ready, context).image, "media/r.jpg");

    const JSONValue twice = json(R"({"places":[{"scene_id":"r","rest":null,"n":1},{"scene_id":"r","rest":{},"n":2}]})");
    EXPECT_EQ(NativeMacRoomCard::restPlace("r", twice).value_or(JSONValue())["n"].number(), 2);
    EXPECT_TRUE(NativeMacRoomCard::restPlace("", json(R"({"places":[{"rest":{}}]})")));
    EXPECT_FALSE(NativeMacRoomCard::restPlace("r", json(R"({"places":[{"rest":{}}]})")));
}

TEST(RoomsFilming, KeysAndFinishedItems)
{
    const JSONValue filming = json(R"({"places":[{"scene_id":"moon-night","state":"filming"}],
                                       "walks":[{"scene_id":"w","state":"filming"}]})");
    const auto keys = NativeMacRoomsSession::filmingKeys(filming);
    EXPECT_EQ(keys, (QSet<QString>{"moon-night|filming", "w|filming"}));
    EXPECT_FALSE(NativeMacRoomsSession::finishedFilming({}, filming)) << "the first load never finishes anything";
    EXPECT_FALSE(NativeMacRoomsSession::finishedFilming(keys, filming));
    EXPECT_TRUE(NativeMacRoomsSession::finishedFilming(
        keys,
        json(
            R"({"places":[{"scene_id":"moon-night","state":"ready"}],"walks":[{"scene_id":"w","state":"filming"}]})")));
    EXPECT_TRUE(NativeMacRoomsSession::finishedFilming(
        keys, json(R"({"places":[{"scene_id":"moon-night","state":"filming"}]})")))
        << "a filming walk that disappears has finished";
}

ClientClip clip(const char* status, std::optional<QString> url)
{
    ClientClip c;
    c.kind = "idle";
    c.status = QString::fromLatin1(status);
    c.url = std::move(url);
    return c;
}

TEST(RoomListKey, PackKeyCountsReadyClipsAndEmptyKeyframes)
{
    EXPECT_EQ(NativeRoomList::packKey(std::nullopt), "");
    CompanionDetail detail;
    detail.pet.id = "p1";
    detail.pet.sceneId = "s1";
    EXPECT_EQ(NativeRoomList::packKey(detail), "p1|s1") << "no pack, no scene keys";
    ClientScene first;
    first.id = "s1";
    first.roomId = "r";
    first.lookId = "base";
    first.emptyKeyframeUrl = "e.jpg";
    first.clips = {clip("ready", "a"), clip("ready", "b"), clip("ready", std::nullopt), clip("Ready", "c")};
    ClientScene second;
    second.id = "s2";
    ClientPack pack;
    pack.mode = "film";
    pack.scenes = {first, second};
    detail.pack = pack;
    EXPECT_EQ(NativeRoomList::packKey(detail), "p1|s1|s1:2e|s2:0");
    const JSONValue scene = NativeRoomList::scriptScene(first);
    EXPECT_EQ(scene["clips"].array().size(), 4) << "every clip is listed";
    EXPECT_TRUE(scene["keyframe_url"].isNull());
    EXPECT_TRUE(scene["clips"].array()[2]["url"].isNull());
    EXPECT_EQ(scene["empty_keyframe_url"].string(), "e.jpg");
}

TEST(RoomReplyFeedback, EachTimerOnlyRemovesItsOwnTurn)
{
    const NativeFailedChatTurn a("a", std::nullopt, NativeChatFailure::unsent(), std::nullopt);
    const NativeFailedChatTurn b("b", std::nullopt, NativeChatFailure::unsent(), std::nullopt);
    NativeRoomReplyFeedback idle(std::chrono::milliseconds(0));
    QSignalSpy idleChanges(&idle, &NativeRoomReplyFeedback::changed);
    idle.dismiss();
    EXPECT_EQ(idleChanges.size(), 1) << "dismissing an idle holder notifies once";

    // A timer that fires after the turn was replaced leaves the newer turn in place.
    NativeRoomReplyFeedback feedback(std::chrono::hours(1));
    feedback.show(a);
    feedback.setTurn(b);
    EXPECT_TRUE(feedback.dismissalPending()) << "a direct write leaves the timer";
    NativeRoomReplyFeedback quick(std::chrono::milliseconds(0));
    quick.show(a);
    quick.setTurn(b);
    test::settle(50);
    ASSERT_TRUE(quick.turn());
    EXPECT_EQ(quick.turn()->id, b.id);
    quick.show(a);
    test::spinUntil([&] { return !quick.turn(); });
    EXPECT_FALSE(quick.turn()) << "a's own timer removes a";

    auto released = std::make_unique<NativeRoomReplyFeedback>(std::chrono::milliseconds(0));
    released->show(a);
    released.reset();
    test::settle(30); // nothing fires on a released holder
}

} // namespace

} // namespace palvine

namespace palvine {

namespace {

TEST(CustomRoomPrompt, SixtyCharactersAndATrimmedSubmit)
{
    const QString emoji = QString::fromUtf8("👩‍👩‍👧");
    const QString combined = QString::fromUtf8("e\u0301");
    struct Case {
        QString text;
        int count;
        QString limited;
    } cases[] = {
        {QString(61, u'a'), 61, QString(60, u'a')},
        {QString(100, u'b'), 100, QString(60, u'b')},
        {emoji.repeated(61), 61, emoji.repeated(60)},
        {combined.repeated(60), 60, combined.repeated(60)},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativeMacRoomsSession::characterCount(c.text), c.count);
        EXPECT_EQ(NativeMacRoomsSession::limitCharacters(c.text, 60), c.limited);
    }

    NativeMacRoomsSession session({});
    session.setCustom(" \n ");
    session.submitCustom();
    EXPECT_FALSE(session.creating()) << "a blank text asks for nothing";
    session.setCustom("  a tree house  ");
    session.submitCustom();
    EXPECT_EQ(session.creating(), "a tree house");
    EXPECT_EQ(session.custom(), "  a tree house  ") << "the field keeps what was typed";
}

} // namespace

} // namespace palvine
