#include "PalvineMac/RoomView/NativeTouchHoverThrottle.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "tests/PalvineMac/RoomView/RoomViewFixture.h"
#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/Routes.h"

#include <QJsonArray>

using namespace palvine;
using namespace palvine::test;

namespace {

// The stock companion on its first day, with `ready` of three pack clips ready.
QJsonObject firstDayDetail(qint64 revision, int ready)
{
    QJsonObject detail = QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                            QStringLiteral("companion-detail.json")))
                             .object();
    QJsonObject pet = detail.value("pet").toObject();
    pet.insert("day_count", 1);
    detail.insert("pet", pet);
    QJsonArray clips;
    for (int i = 0; i < 3; ++i)
        clips.append(QJsonObject{{"kind", QStringLiteral("k%1").arg(i)}, {"status", i < ready ? "ready" : "running"}});
    detail.insert("pack", QJsonObject{{"pet", QJsonObject()},
                                      {"hub", QJsonObject{{"width", 320}, {"height", 180}}},
                                      {"clips", clips},
                                      {"mode", "hub"},
                                      {"scenes", QJsonArray()},
                                      {"interactions", QJsonArray()}});
    detail.insert("state_revision", double(revision));
    return detail;
}

} // namespace

TEST(RoomViewTasks, EveryKindMustBeReady)
{
    const QSet<QString> both{QStringLiteral("enter_scene"), QStringLiteral("exit_scene")};
    EXPECT_TRUE(RoomView::allReady({}, {}));
    EXPECT_FALSE(RoomView::allReady({QStringLiteral("enter_scene")}, {}));
    EXPECT_FALSE(RoomView::allReady({QStringLiteral("enter_scene"), QStringLiteral("idle")}, both));
    EXPECT_TRUE(RoomView::allReady({QStringLiteral("exit_scene"), QStringLiteral("enter_scene")}, both));
}

TEST_F(RoomViewTest, TheFirstDayCardIsOfferedUntilStartedAndStartingItBeginsTheTour)
{
    const auto revision = stateRevision;
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                    [revision](const localservice::RecordedRequest&) {
                        return Answer::json(200, QJsonValue(firstDayDetail(*revision, 1)));
                    });
    open();
    RoomView* view = room(first);
    ASSERT_TRUE(spinUntil([&] { return view->firstIntroCard().has_value(); }));
    const RoomView::FirstIntroCard card = *view->firstIntroCard();
    EXPECT_EQ(card.name, QStringLiteral("Mochi"));
    EXPECT_EQ(card.moving, std::make_pair(1, 3));
    EXPECT_TRUE(card.about.contains(QStringLiteral("Mochi"))) << card.about.toStdString();
    EXPECT_FALSE(card.about.contains(QStringLiteral("%@")));
    // A catalogue template of the companion's kind gives the card its texts; it was fetched for it.
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/api/catalog"), "GET").isEmpty(); }));

    struct Case {
        const char* name;
        QString stored;
        qint64 tour;
        QString after;
        qint64 tourAfter;
    };
    QStringList fifty;
    for (int i = 0; i < 50; ++i)
        fifty << QStringLiteral("c%1").arg(i);
    const Case cases[] = {
        {"appended", QStringLiteral("a,b"), 0, QStringLiteral("a,b,pet_mochi"), 1},
        {"tour past its start", QStringLiteral(",a,,"), 2, QStringLiteral("a,pet_mochi"), 2},
        {"the oldest of fifty drops", fifty.join(u','), 4, (fifty.mid(1) << QStringLiteral("pet_mochi")).join(u','), 4},
    };
    for (const Case& c : cases) {
        defaults->setString(QStringLiteral("palvine.mac.introduced"), c.stored);
        defaults->setInteger(QStringLiteral("palvine.mac.tour"), c.tour);
        view->markIntroduced(card.companionID);
        EXPECT_EQ(defaults->stringValue(QStringLiteral("palvine.mac.introduced")), c.after) << c.name;
        EXPECT_EQ(defaults->integerValue(QStringLiteral("palvine.mac.tour")), c.tourAfter) << c.name;
        EXPECT_FALSE(view->firstIntroCard()) << c.name << ": an introduced companion gets no card";
    }
}

TEST_F(RoomViewTest, OnlyTheOwningWindowPlaysAReadyClipAndTheRoomsPageListsTheRooms)
{
    localservice::installFilmPack(service(), localservice::Fixtures::defaultFolder());
    open();
    RoomView* owner = room(first);
    RoomView* other = room(second);
    ASSERT_TRUE(
        spinUntil([&] { return core->current() >= 0 && core->hasReadyFile(QStringLiteral("touch_head")); }, 20000));
    EXPECT_FALSE(run(other->playReadyClip(QStringLiteral("touch_head"))).value.value_or(true));
    EXPECT_FALSE(run(owner->playReadyClip(QStringLiteral("not_filmed"))).value.value_or(true));
    EXPECT_TRUE(run(owner->playReadyClip(QStringLiteral("touch_head"))).value.value_or(false));
    EXPECT_EQ(core->currentKind(), QStringLiteral("touch_head"));

    ASSERT_TRUE(spinUntil([&] { return !owner->roomList().rooms.isEmpty(); }, 10000)) << "no rooms were listed";
    EXPECT_EQ(owner->roomList().rooms.first().id, QStringLiteral("living_room"));
}

TEST(NativeTouchHoverThrottle, LooksUpAtMostEveryTenthOfASecondAndOnlyWhenThePointerMoved)
{
    NativeTouchHoverThrottle throttle;
    const struct {
        QPointF at;
        double uptime;
        bool look;
    } steps[] = {
        {{0.5, 0.5}, 10.0, true},    // the first point
        {{0.6, 0.6}, 10.05, false},  // too soon
        {{0.505, 0.5}, 10.2, false}, // moved too little
        {{0.52, 0.5}, 10.2, true},   // moved and late enough
        {{0.52, 0.5}, 30.0, false},  // still
    };
    for (const auto& step : steps)
        EXPECT_EQ(throttle.shouldLookUp(step.at, step.uptime), step.look) << step.uptime;
}

TEST_F(RoomViewTest, HoveringTheCompanionFindsTheZoneUnderThePointer)
{
    localservice::installFilmPack(service(), localservice::Fixtures::defaultFolder());
    open();
    RoomView* view = room(first, QSize(640, 360));
    ASSERT_TRUE(spinUntil([&] { return core->currentKind() == QStringLiteral("idle"); }, 20000));
    ASSERT_TRUE(spinUntil([&] { return !view->touchBlocked(); }));
    auto* touch = view->findChild<RoomTouchLayer*>();
    // The filmed head box spans the middle of the picture.
    QTest::mouseMove(touch, QPoint(view->width() / 2, int(view->height() * 0.55)));
    ASSERT_TRUE(spinUntil([&] { return view->hoverZone().has_value(); }, 10000)) << "no zone under the pointer";
    EXPECT_EQ(view->hoverZone(), QStringLiteral("head"));

    // The play tray open: hovering looks nothing up.
    first.openPlayTray();
    const QPointF before = *view->hoverPoint();
    view->handleStageHover(QPointF(0.05, 0.05));
    QTest::qWait(150);
    EXPECT_EQ(view->hoverZone(), QStringLiteral("head"));
    EXPECT_NE(*view->hoverPoint(), before);
    view->handleStageHover(std::nullopt);
    EXPECT_FALSE(view->hoverPoint());
}
