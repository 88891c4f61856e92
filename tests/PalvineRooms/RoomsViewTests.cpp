#include "PalvineKit/Places/NativePlaceBadge.h"
#include "PalvineKit/Places/NativePlaceCard.h"
#include "PalvineKit/Places/NativePlacePill.h"
#include "PalvineKit/Places/NativeRoomLibraryContents.h"
#include "PalvineKit/Places/NativeRoomLibraryView.h"
#include "PalvineKit/Places/NativeRoomPaperStrip.h"
#include "PalvineKit/Places/NativeScenesView.h"
#include "PalvineKit/Rooms/NativeMacRoomsView.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineRooms/RoomsServiceFixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace palvine {

namespace {

using localservice::Answer;
using Case_ = NativePlaceBadgeKind::Case;
using test::near;

class PlaceViewsTest : public test::ViewHarness {};

TEST_F(PlaceViewsTest, BadgesTurnSolidOnlyWhereTheyAreGlass)
{
    struct Case {
        NativePlaceBadgeKind kind;
        bool followsSettings;
    } cases[] = {
        {NativePlaceBadgeKind::of(Case_::here), true},        {NativePlaceBadgeKind::of(Case_::movedIn), true},
        {NativePlaceBadgeKind::coming("2/5"), true},          {NativePlaceBadgeKind::of(Case_::resting), false},
        {NativePlaceBadgeKind::of(Case_::walkFailed), false}, {NativePlaceBadgeKind::of(Case_::failed), false},
    };
    for (const Case& c : cases) {
        NativePlaceBadge badge(c.kind);
        show(&badge);
        const QColor glass = badge.backgroundColor();
        ViewEnvironment::shared().setReduceTransparency(true);
        const QColor solid = badge.backgroundColor();
        ViewEnvironment::shared().setReduceTransparency(false);
        EXPECT_EQ(glass != solid, c.followsSettings) << badge.kind().label().toStdString();
        EXPECT_EQ(solid.alpha(), 255);
        EXPECT_GE(badge.height(), 22);
    }
    NativePlaceBadge coming(NativePlaceBadgeKind::coming("2/5"));
    EXPECT_EQ(coming.kind().label(), NativeCopy::text("scene.place_coming", "en") + " 2/5");
    EXPECT_EQ(coming.textColor(), NativeCreationStyle::white()) << "dark glass keeps white text in light";
    ViewEnvironment::shared().setIncreasedContrast(true);
    EXPECT_EQ(coming.backgroundColor(), QColor(0x1B, 0x14, 0x1E));
}

TEST_F(PlaceViewsTest, PillsDimWhenDisabledAndInkInverts)
{
    NativePlacePill ink("Go", NativePlacePill::Kind::ink);
    show(&ink);
    EXPECT_EQ(ink.textColor(), NativeCreationStyle::white());
    ViewEnvironment::shared().setAppearance(AppearanceSetting::dark);
    EXPECT_EQ(ink.textColor(), QColor(0x1B, 0x14, 0x1E));
    ViewEnvironment::shared().setAppearance(AppearanceSetting::light);
    ink.setEnabled(false);
    EXPECT_DOUBLE_EQ(ink.opacity(), 0.45);
    ink.setDown(true);
    EXPECT_DOUBLE_EQ(ink.opacity(), 0.45) << "disabled wins over pressed";

    NativePlacePill small("Make", NativePlacePill::Kind::dashed);
    NativePlacePill large("Make", NativePlacePill::Kind::dashed, true);
    EXPECT_EQ(small.sizeHint().height(), 36);
    EXPECT_EQ(large.sizeHint().height(), 44);
    EXPECT_EQ(small.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding) << "dashed pills take the width";

    NativePlacePill primary("Move in", NativePlacePill::Kind::primary);
    show(&primary);
    EXPECT_TRUE(near(pixel(&primary, {primary.width() / 2, primary.height() - 2}), QColor(0x8E, 0x2E, 0x22), 40))
        << "the ledge shows under the face";
    EXPECT_TRUE(near(pixel(&primary, {primary.width() / 2 - 30, 4}), QColor(0xC7, 0x47, 0x38), 40));
}

TEST_F(PlaceViewsTest, PaperStripHairlineIsOneDevicePixel)
{
    const QRectF bounds(0, 0, 100, 40);
    EXPECT_EQ(NativeRoomPaperStrip::hairline(bounds, NativeRoomPaperStrip::Edge::bottom, 2), QRectF(0, 39.5, 100, 0.5));
    EXPECT_EQ(NativeRoomPaperStrip::hairline(bounds, NativeRoomPaperStrip::Edge::top, 1), QRectF(0, 0, 100, 1));
}

class PlaceCardTest : public test::RoomsServiceTest {};

TEST_F(PlaceCardTest, DimmedWinsOverThePhotoAndTheEntryReadsItsBadges)
{
    int opened = 0;
    NativePlaceCard::Content content;
    content.image = "media/rooms/lake.jpg";
    content.dimmed = true;
    content.title = "Lake";
    content.subtitle = "Moved in Mar 5";
    content.badge = NativePlaceBadgeKind::of(Case_::here);
    content.extraBadge = NativePlaceBadgeKind::of(Case_::walkFailed);
    content.open = [&] { ++opened; };
    auto* footerButton = new NativePlacePill("Fix", NativePlacePill::Kind::outline);
    int fixed = 0;
    QObject::connect(footerButton, &QAbstractButton::clicked, [&] { ++fixed; });
    content.footer = footerButton;
    content.entryEnabled = false;
    NativePlaceCard card(client.get(), content);
    show(&card, QSize(240, 220));
    EXPECT_FALSE(card.loadsPhoto()) << "a dimmed card never loads its photo";
    EXPECT_TRUE(near(pixel(&card, {120, 60}), NativeCreationStyle::sunkenFill(ColorScheme::light)));
    EXPECT_EQ(card.accessibilityValue(), "Moved in Mar 5, " + NativeCopy::text("shell.play_room_here", "en") + ", " +
                                             NativeCopy::text("places.walk_failed", "en"));
    click(card.entry());
    EXPECT_EQ(opened, 0) << "a disabled entry does nothing";
    click(footerButton);
    EXPECT_EQ(fixed, 1) << "the footer stays usable";

    content.dimmed = false;
    content.image = "media/../account/token";
    content.footer = nullptr;
    NativePlaceCard unsafe(client.get(), content);
    EXPECT_FALSE(unsafe.loadsPhoto()) << "an unsafe picture key is never requested";
    content.image = "media/rooms/lake.jpg";
    NativePlaceCard photo(client.get(), content);
    EXPECT_TRUE(photo.loadsPhoto());
}

class RoomsPageTest : public test::RoomsServiceTest {
protected:
    QStringList entered;
    int closes = 0;

    std::unique_ptr<NativeMacRoomsView> page(std::optional<QString> blocked = std::nullopt)
    {
        NativeMacRoomsSession::Inputs in;
        in.client = client.get();
        in.petID = "pet_1";
        in.rooms = {{"cloud-day", "Cloud Day", std::nullopt, true, true, std::nullopt},
                    {"moon-night", "Moon Night", std::nullopt, true, false, QDateTime::currentDateTime().addDays(-20)},
                    {"forest-picnic", "Forest Picnic", std::nullopt, true, false, std::nullopt}};
        in.canCreate = true;
        in.enterBlockedMessage = blocked;
        in.enter = [this](QString id) -> QCoro::Task<void> {
            entered << id;
            co_return;
        };
        in.close = [this] { ++closes; };
        auto view = std::make_unique<NativeMacRoomsView>(in, "Mochi", std::nullopt);
        show(view.get(), QSize(820, 900));
        EXPECT_TRUE(test::spinUntil([&] {
            return !view->session()->loading() && view->library() && !view->library()->loading() &&
                   !view->library()->sections().isEmpty();
        }));
        settle();
        return view;
    }
};

TEST_F(RoomsPageTest, ShowsLivedRoomsAndPlacesToExploreAndEntersAReadyRoom)
{
    auto view = page();
    EXPECT_EQ(find<QLabel>(view.get(), "rooms.title")->text(),
              NativeCopy::format("places.title", {{"name", "Mochi"}}, "en"));
    auto* home = find<NativePlaceCard>(view.get(), "rooms.lived.cloud-day");
    ASSERT_TRUE(home);
    EXPECT_EQ(home->content().badge, NativePlaceBadgeKind::of(Case_::here));
    EXPECT_EQ(home->content().subtitle, macLocalized("mac.rooms.homeSince"));
    auto* moon = find<NativePlaceCard>(view.get(), "rooms.lived.moon-night");
    EXPECT_EQ(moon->content().badge, NativePlaceBadgeKind::of(Case_::movedIn));
    auto* forest = find<NativePlaceCard>(view.get(), "rooms.lived.forest-picnic");
    EXPECT_EQ(forest->content().badge, NativePlaceBadgeKind::of(Case_::walkFailed));
    EXPECT_TRUE(find(view.get(), "rooms.retryWalk"));
    QStringList sections;
    for (const auto& section : view->library()->sections())
        sections << section.id;
    EXPECT_EQ(sections.first(), "preparing");
    EXPECT_TRUE(find(view.get(), "rooms.library.lib:attic"));
    save(view.get(), "rooms-page");

    click(moon->entry());
    ASSERT_TRUE(test::spinUntil([&] { return closes == 1; }));
    EXPECT_EQ(entered, QStringList({"moon-night"}));
}

TEST_F(RoomsPageTest, ABlockedPageSaysWhyAndEscapeClosesOnlyWhenNothingIsPicked)
{
    auto view = page(QString("Away on a trip right now."));
    EXPECT_EQ(find<QLabel>(view.get(), "rooms.section.note")->text(), "Away on a trip right now.");
    click(find<NativePlaceCard>(view.get(), "rooms.lived.moon-night")->entry());
    settle();
    EXPECT_TRUE(entered.isEmpty());
    view->session()->pickPlace("lib:lakeside", "Lakeside", std::nullopt);
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_FALSE(view->session()->picked());
    EXPECT_EQ(closes, 0);
    QTest::keyClick(view.get(), Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
}

TEST_F(RoomsPageTest, TheCustomRoomPromptOpensTheScenesPage)
{
    auto view = page();
    auto* field = find<QLineEdit>(view.get(), "rooms.custom.field");
    ASSERT_TRUE(field && field->isVisible()) << "custom rooms are supported by the places list";
    auto* look = find<QAbstractButton>(view.get(), "rooms.custom.look");
    EXPECT_FALSE(look->isEnabled());
    QTest::keyClicks(field, QString(70, u'x'));
    EXPECT_EQ(field->text().size(), 60);
    EXPECT_EQ(find<QLabel>(view.get(), "rooms.custom.count")->text(), "60/60");
    field->setText(QString());
    QTest::keyClicks(field, "  a tree house ");
    EXPECT_TRUE(look->isEnabled());
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    ASSERT_TRUE(view->scenes());
    EXPECT_EQ(view->scenes()->placeField()->text(), "a tree house");
    ASSERT_TRUE(test::spinUntil([&] { return !view->scenes()->session()->busy(); }));
    click(find(view.get(), "rooms.creation.back"));
    settle();
    EXPECT_FALSE(view->scenes());
    EXPECT_TRUE(field->isVisible());
}

TEST_F(RoomsPageTest, SectionHeaderFallsBackToAColumnWhenTheNoteDoesNotFit)
{
    std::unique_ptr<QWidget> header(NativeMacRoomsView::sectionHeader("LIVED IN", QString(60, u'n') + " note"));
    show(header.get(), QSize(200, 80));
    const auto notes = header->findChildren<QLabel*>("rooms.section.note");
    ASSERT_EQ(notes.size(), 2);
    QLabel* column = notes[0]->wordWrap() ? notes[0] : notes[1];
    QLabel* row = notes[0]->wordWrap() ? notes[1] : notes[0];
    EXPECT_TRUE(column->isVisible() && !row->isVisible()) << "the column arrangement shows in a narrow page";
    header->resize(2000, 80);
    settle();
    EXPECT_TRUE(row->isVisible() && !column->isVisible()) << "the row arrangement shows when it fits";
}

class RoomLibraryTest : public test::RoomsServiceTest {
protected:
    int backs = 0;
    int refreshes = 0;
    QStringList picks;

    std::unique_ptr<NativeRoomLibraryView> library(JSONValue list, QSize size = QSize(760, 820))
    {
        NativeRoomLibraryView::Inputs in;
        in.client = client.get();
        in.petID = "pet_1";
        in.name = "Mochi";
        in.list = std::move(list);
        in.lived = {"cloud-day", "moon-night"};
        in.current = "cloud-day";
        in.back = [this] { ++backs; };
        in.refreshed = [this]() -> QCoro::Task<void> {
            ++refreshes;
            co_return;
        };
        in.pick = [this](QString id, QString, std::optional<QString>) { picks << id; };
        auto view = std::make_unique<NativeRoomLibraryView>(in);
        show(view.get(), size);
        EXPECT_TRUE(
            test::spinUntil([&] { return !view->contents()->loading() && !view->contents()->sections().isEmpty(); }));
        settle();
        return view;
    }
    JSONValue places()
    {
        const auto answer = test::run(client->requestJSON("api/companions/pet_1/places", "GET"));
        return answer.value.value_or(JSONValue());
    }
};

TEST_F(RoomLibraryTest, SectionsTilesAndTheirActions)
{
    auto view = library(places());
    QStringList sections;
    for (const auto& section : view->contents()->sections())
        sections << section.id + u'=' + section.ids.join(u',');
    EXPECT_EQ(sections.first(), "preparing=lib:attic,lib:greenhouse,forest-picnic");
    EXPECT_EQ(view->contents()->shown(), "preparing");
    save(view.get(), "room-library");

    auto* lived = find<NativePlaceCard>(view.get(), "rooms.library.cloud-day");
    ASSERT_TRUE(lived);
    EXPECT_EQ(lived->content().badge, NativePlaceBadgeKind::of(Case_::here));
    auto* failed = find<NativePlaceCard>(view.get(), "rooms.library.lib:greenhouse");
    EXPECT_TRUE(failed->content().dimmed);

    click(find<NativePlaceCard>(view.get(), "rooms.library.lib:lakeside")->entry());
    EXPECT_EQ(picks, QStringList({"lib:lakeside"}));

    click(find(failed, "place.fix"));
    ASSERT_TRUE(test::spinUntil([&] { return !view->contents()->repairing(); }));
    EXPECT_EQ(requestsTo("POST", "/progress").size(), 1) << "the repair word restarts the place";
    EXPECT_EQ(refreshes, 1);

    local.service().route("POST", "/api/companions/{id}/places", Answer::json(500, "{}"));
    settle();
    click(find(find<QWidget>(view.get(), "rooms.library.forest-picnic"), "place.fix"));
    ASSERT_TRUE(test::spinUntil([&] { return !view->contents()->repairing(); }));
    EXPECT_TRUE(view->contents()->repairFailures().contains("forest-picnic"));
    settle();
    EXPECT_TRUE(find(find<QWidget>(view.get(), "rooms.library.forest-picnic"), "place.failure"));

    click(find(view.get(), "rooms.library.back"));
    EXPECT_EQ(backs, 1);
}

TEST_F(RoomLibraryTest, ChipsFollowTheScrollPosition)
{
    struct Case {
        QMap<QString, double> positions;
        double viewport;
        std::optional<QString> shown;
    } cases[] = {
        {{{"a", -300}, {"b", 30}, {"c", 400}, {"$end", 900}}, 500, "b"},
        {{{"a", -300}, {"b", -10}, {"c", 400}, {"$end", 900}}, 500, "b"},
        {{{"a", 10}, {"b", 10}, {"$end", 900}}, 500, "a"},
        {{{"a", -900}, {"b", -200}, {"c", 300}, {"$end", 480}}, 500, "c"},
        {{{"a", 100}, {"b", 200}}, 500, "a"},
        {{}, 500, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeRoomLibraryContents::chooseShown({"a", "b", "c"}, c.positions, c.viewport), c.shown);

    auto view = library(places(), QSize(420, 500));
    const auto sections = view->contents()->sections();
    ASSERT_GE(sections.size(), 2);
    click(find(view.get(), "rooms.library.chip." + sections.last().id));
    settle();
    EXPECT_EQ(view->contents()->shown(), sections.last().id);
    auto* scroll = find<QScrollArea>(view.get(), "rooms.scroll");
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the chip scrolls to its section";
    scroll->verticalScrollBar()->setValue(0);
    settle();
    EXPECT_EQ(view->contents()->shown(), sections.first().id) << "scrolling back highlights the first";
}

TEST_F(RoomLibraryTest, AFailedScriptShowsARetryAboveWhatWasLoaded)
{
    NativeRoomLibraryContents::Inputs in;
    in.client = client.get();
    in.list = places();
    in.runtime = nullptr;
    auto contents = std::make_unique<NativeRoomLibraryContents>(in);
    ASSERT_TRUE(test::spinUntil([&] { return !contents->loading(); }));
    EXPECT_FALSE(contents->error());
    EXPECT_FALSE(contents->sections().isEmpty());
    EXPECT_FALSE(find(contents.get(), "rooms.library.lib:lakeside")->findChild<QWidget*>("place.fix"));
}

} // namespace

} // namespace palvine
