#include "PalvineKit/Props/NativeGiftPicture.h"
#include "PalvineKit/Props/NativeMacRoomPropsView.h"
#include "PalvineKit/Props/NativePictureCache.h"
#include "PalvineKit/Props/NativePropsTileCell.h"
#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineProps/PropsServiceFixture.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace palvine {

namespace {

using localservice::Answer;
const QString propsRoute = QStringLiteral("/api/native/v1/companions/{id}/life/props");

class PropsPageTest : public test::PropsServiceTest {
protected:
    int changes = 0;
    QStringList pages;
    std::unique_ptr<QWidget> window;
    NativeMacRoomPropsView* view = nullptr;

    void SetUp() override
    {
        test::PropsServiceTest::SetUp();
        NativePictureCache::clear();
    }
    void TearDown() override
    {
        window.reset();
        test::PropsServiceTest::TearDown();
    }

    NativeMacRoomPropsView* open(bool settleLoad = true)
    {
        window = std::make_unique<QWidget>();
        NativeServiceEnvironment::install(window.get(), *client, QStringLiteral("user-1"));
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        view = new NativeMacRoomPropsView(client.get(), "pet_mochi", "Mochi", [this]() -> QCoro::Task<void> {
            ++changes;
            co_return;
        });
        view->setRoomPage([this](QString page) { pages << page; });
        layout->addWidget(view);
        show(window.get(), QSize(420, 760));
        if (settleLoad)
            waitIdle();
        return view;
    }
    void waitIdle()
    {
        ASSERT_TRUE(test::spinUntil([&] { return !view->session()->busy(); }));
        settle();
        view->rebuildNow();
        ASSERT_TRUE(test::spinUntil([&] {
            const auto pictures = view->findChildren<NativeGiftPicture*>();
            return std::none_of(pictures.cbegin(), pictures.cend(), [](auto* p) { return p->loading(); });
        }));
        settle();
    }
    NativePropsTileCell* tile(const QString& id) { return find<NativePropsTileCell>(view, "gifts.tile." + id); }
};

TEST_F(PropsPageTest, ShowsTheBoxAndGivesAPropAtTheChosenSpot)
{
    open();
    EXPECT_EQ(find<QLabel>(view, "gifts.title")->text(), macLocalized("mac.gifts.title").arg("Mochi"));
    EXPECT_EQ(find<QAbstractButton>(view, "gifts.shelf.room")->text(),
              macLocalized("mac.gifts.shelf.room") + QString::fromUtf8(" · 1"));
    EXPECT_EQ(find<QAbstractButton>(view, "gifts.shelf.box")->text(), macLocalized("mac.gifts.shelf.box"));
    EXPECT_EQ(tile("box.teddy")->look().status, macLocalized("mac.gifts.given"));
    EXPECT_EQ(tile("box.lamp")->look().badge, NativePropsTileCell::Badge::given);
    EXPECT_EQ(tile("box.cake")->look().level, std::optional<QString>("Lv 3"));
    EXPECT_EQ(tile("box.ball")->look().status, macLocalized("mac.gifts.wait"));
    EXPECT_EQ(tile("received.plant")->look().badge, NativePropsTileCell::Badge::none);
    EXPECT_TRUE(view->failedPictures().isEmpty());
    EXPECT_FALSE(find<NativeGiftPicture>(view, "gifts.picture.teddy")->failed());

    // A locked tile shows the waiting notice and chooses nothing; a second tap keeps it so.
    click(tile("box.cake"));
    click(tile("box.cake"));
    settle();
    EXPECT_TRUE(view->lockedNotice());
    EXPECT_FALSE(view->chosen());
    EXPECT_TRUE(find(view, "gifts.lockedNotice"));

    click(tile("received.plant"));
    settle();
    EXPECT_EQ(view->chosen(), std::optional<QString>("received.plant"));
    EXPECT_FALSE(view->lockedNotice());
    EXPECT_TRUE(tile("received.plant")->isChecked()) << "the chosen tile reads as selected";
    EXPECT_TRUE(find<QAbstractButton>(view, "gifts.shelf.box")->isChecked());
    EXPECT_FALSE(find<QAbstractButton>(view, "gifts.shelf.room")->isChecked());
    auto* menu = find<QToolButton>(view, "gifts.position");
    EXPECT_EQ(menu->text(), macLocalized("mac.gifts.placeAt").arg(NativeCopy::text("b2.spot_floor_left", "en")));
    save(window.get(), "props-page");

    // Choosing another spot only changes the session; placing sends the event.
    menu->menu()->findChild<QAction*>("gifts.spot.window")->trigger();
    settle();
    EXPECT_EQ(view->session()->spot(), "window");
    EXPECT_TRUE(bodiesTo("POST", "/life/events").isEmpty());
    click(find<QAbstractButton>(view, "gifts.place"));
    ASSERT_TRUE(test::spinUntil([&] { return changes == 1 && !view->session()->busy(); }));
    const QJsonObject event = bodiesTo("POST", "/life/events").first();
    EXPECT_EQ(event.value("propId").toString(), "plant");
    EXPECT_EQ(event.value("spot").toString(), "window");

    // Switching shelf lets go of the chosen tile.
    click(find<QAbstractButton>(view, "gifts.shelf.stored"));
    settle();
    EXPECT_FALSE(view->chosen());
    click(tile("stored.g_lamp"));
    settle();
    auto* place = find<QAbstractButton>(view, "gifts.place");
    EXPECT_TRUE(place->isEnabled());
}

TEST_F(PropsPageTest, BeforeTheFirstLoadTheServiceIsNotYetOffered)
{
    NativeMacRoomPropsView page(client.get(), "pet_mochi", "Mochi", {});
    EXPECT_TRUE(find(&page, "gifts.unavailable"));
    EXPECT_EQ(page.findChild<QWidget*>("gifts.grid"), nullptr);
}

TEST_F(PropsPageTest, APendingGiftHoldsTheTilesAndItsRetrySendsItAgain)
{
    local.service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/events"),
                          Answer::json(503, R"({"error":"later"})"));
    open();
    click(tile("box.lamp"));
    settle();
    click(find<QAbstractButton>(view, "gifts.give"));
    ASSERT_TRUE(test::spinUntil([&] { return !view->session()->busy() && !view->session()->pending().isNull(); }));
    settle();
    EXPECT_FALSE(tile("box.teddy")->isEnabled()) << "tiles wait while a gift is pending";
    click(find<QAbstractButton>(view, "gifts.shelf.book"));
    settle();
    EXPECT_EQ(view->shelf(), NativeMacRoomPropsView::Shelf::book) << "the chips still switch";
    auto* failure = find<NativeInlineFailure>(view, "gifts.error");
    ASSERT_TRUE(failure && failure->retryButton());
    local.service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/events"),
                          Answer::json(200, R"({"ok":true})"));
    click(failure->retryButton());
    ASSERT_TRUE(test::spinUntil([&] { return changes == 1 && view->session()->pending().isNull(); }));
    QList<QJsonObject> gifts = bodiesTo("POST", "/life/events");
    gifts.removeIf([](const QJsonObject& event) { return event.value("kind").toString() != "gift"; });
    ASSERT_EQ(gifts.size(), 2);
    EXPECT_EQ(gifts[0].value("id"), gifts[1].value("id"));
}

TEST_F(PropsPageTest, StandingGiftsMoveAndStore)
{
    open();
    click(find<QAbstractButton>(view, "gifts.shelf.room"));
    settle();
    click(tile("room.teddyg_teddy"));
    settle();
    EXPECT_EQ(find<QToolButton>(view, "gifts.position")->text(), NativeCopy::text("b2.move_gift", "en"));
    save(window.get(), "props-room");
    click(find<QAbstractButton>(view, "gifts.store"));
    ASSERT_TRUE(test::spinUntil([&] { return changes == 1 && !view->session()->busy(); }));
    const QJsonObject patch = bodiesTo("PATCH", "/state").last();
    EXPECT_TRUE(patch["settings"].toObject()["room_items"].toObject()["living_room"].toArray().isEmpty());
}

TEST_F(PropsPageTest, FailuresSayWhatFailedAndRetry)
{
    local.service().route("GET", propsRoute, Answer::json(500, R"({"error":"down"})"));
    open();
    EXPECT_TRUE(view->session()->loadFailed());
    EXPECT_EQ(find<QLabel>(view, "gifts.failure.text")->text(), macLocalized("mac.gifts.loadFailure"));
    EXPECT_EQ(view->findChild<QWidget*>("gifts.error"), nullptr) << "a failed load shows only the notice";
    save(window.get(), "props-failure");

    // A picture that cannot be loaded is counted; the retry loads the page and the pictures again.
    QJsonArray defs = QJsonDocument::fromJson(fixture("props/props.json")).object()["defs"].toArray();
    QJsonObject broken = defs[1].toObject();
    broken.insert("image", "/props-media/missing.png");
    defs[1] = broken;
    local.service().route("GET", propsRoute, Answer::json(200, propsWith("defs", defs)));
    click(find<QAbstractButton>(view, "gifts.retry"));
    waitIdle();
    EXPECT_FALSE(view->session()->loadFailed());
    EXPECT_EQ(view->failedPictures(), QSet<QString>({"lamp"}));
    EXPECT_EQ(find<QLabel>(view, "gifts.failure.text")->text(),
              macFormat("mac.gifts.missing", {{QStringLiteral("n"), QStringLiteral("1")}}));
    // The notice rebuilds the tiles, whose new picture tries once more before it shows the failure.
    EXPECT_TRUE(test::spinUntil([&] { return find<NativeGiftPicture>(view, "gifts.picture.lamp")->failed(); }));

    local.service().route("GET", propsRoute, Answer::json(200, fixture("props/props.json")));
    click(find<QAbstractButton>(view, "gifts.retry"));
    waitIdle();
    EXPECT_TRUE(view->failedPictures().isEmpty());
    EXPECT_EQ(view->pictureAttempt(), 2);
    EXPECT_EQ(view->findChild<QWidget*>("gifts.failure"), nullptr);
}

TEST_F(PropsPageTest, KeepsakeBookGroupsByMonthAndOpensAGift)
{
    open();
    click(find<QAbstractButton>(view, "gifts.shelf.book"));
    settle();
    QStringList months;
    for (auto* heading : view->findChildren<QLabel*>("gifts.month.title"))
        months << heading->text();
    EXPECT_EQ(months, QStringList({"March 2025", "February 2025"}));
    QStringList where;
    for (auto* label : view->findChildren<QLabel*>("gifts.row.where"))
        where << label->text();
    EXPECT_EQ(where, QStringList({NativeCopy::text("b2.spot_floor_left", "en"), macLocalized("mac.gifts.shelf.stored"),
                                  macLocalized("mac.gifts.kept"), macLocalized("mac.gifts.inRoom")}));
    EXPECT_TRUE(find(view, "gifts.board"));
    click(find<QAbstractButton>(view, "gifts.board"));
    EXPECT_EQ(pages, QStringList({"board"}));
    waitIdle();
    save(window.get(), "props-book");

    click(find<QAbstractButton>(view, "gifts.row.k_card"));
    settle();
    ASSERT_TRUE(view->openedGift());
    auto* sheet = window->findChild<QWidget*>("gifts.sheet");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(find(sheet, "gifts.sheet.keepsake"));
    EXPECT_EQ(find<QLabel>(sheet, "keepsake.place")->text(), "Lake Lune") << "further members of the record show";
    ASSERT_TRUE(test::spinUntil([&] {
        const auto pictures = sheet->findChildren<NativeGiftPicture*>();
        return !pictures.isEmpty() && pictures.first()->picture();
    }));
    settle();
    save(window.get(), "props-keepsake");
    click(find<QAbstractButton>(sheet, "gifts.sheet.done"));
    settle();
    EXPECT_FALSE(view->openedGift());
    const QPointer<QWidget> shown(sheet);
    EXPECT_TRUE(test::spinUntil([&] { return !shown || !shown->isVisible(); }));

    // A gift with a line and no keepsake shows the line; dismissing clears the gift as Done does.
    click(find<QAbstractButton>(view, "gifts.row.g_lamp"));
    settle();
    EXPECT_EQ(find<QLabel>(window.get(), "gifts.sheet.line")->text(), "It glows like the real moon!");
    QTest::keyClick(window->findChild<NativeSheetHost*>(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view->openedGift());
}

TEST_F(PropsPageTest, PicturesComeFromTheSharedCacheOfTheirAccount)
{
    std::vector<bool> statuses;
    auto* first =
        new NativeGiftPicture(client.get(), "/props-media/ball.svg", 0, [&](bool f) { statuses.push_back(f); });
    window = std::make_unique<QWidget>();
    NativeServiceEnvironment::install(window.get(), *client, QStringLiteral("user-1"));
    first->setParent(window.get());
    show(window.get(), QSize(100, 100));
    ASSERT_TRUE(test::spinUntil([&] { return first->picture().has_value(); }));
    const qsizetype asked = requestsTo("/props-media/ball.svg").size();
    auto* second =
        new NativeGiftPicture(client.get(), "/props-media/ball.svg", 0, [&](bool f) { statuses.push_back(f); });
    second->setParent(window.get());
    second->show();
    EXPECT_TRUE(second->picture()) << "a cache hit shows at once";
    EXPECT_EQ(requestsTo("/props-media/ball.svg").size(), asked);
    EXPECT_EQ(statuses, std::vector<bool>({false, false}));
    EXPECT_TRUE(NativePictureCache::find(NativePictureCache::key(
        NativeServiceEnvironment::accountScope(client->configuration().baseURL(), QStringLiteral("user-1")),
        "/props-media/ball.svg")));
    EXPECT_FALSE(NativePictureCache::find(NativePictureCache::key("other|user-2", "/props-media/ball.svg")));

    // Bytes that are no picture fail and are not cached.
    auto* broken =
        new NativeGiftPicture(client.get(), "/props-media/nothing.png", 0, [&](bool f) { statuses.push_back(f); });
    broken->setParent(window.get());
    broken->show();
    ASSERT_TRUE(test::spinUntil([&] { return broken->failed(); }));
    EXPECT_EQ(statuses.back(), true);
}

} // namespace

} // namespace palvine
