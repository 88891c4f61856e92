#include "PalvineKit/Props/NativeGiftPicture.h"
#include "PalvineKit/Props/NativeRoomGifts.h"
#include "PalvineKit/RoomScreen/NativeRoomNotice.h"
#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "tests/PalvineProps/PropsServiceFixture.h"

#include <QJsonArray>

namespace palvine {

namespace {

using localservice::Answer;
const QString propsRoute = QStringLiteral("/api/native/v1/companions/{id}/life/props");

class RoomGiftsTest : public test::PropsServiceTest {
protected:
    std::unique_ptr<QWidget> stage;

    void TearDown() override
    {
        stage.reset();
        test::PropsServiceTest::TearDown();
    }
    static JSONValue roomItems()
    {
        return JSONValue::decode(R"([{"giftId": "g_teddy", "propId": "teddy", "spot": "floor_left"}])");
    }
    NativeRoomGifts* place(JSONValue items, bool hidden = false)
    {
        stage = std::make_unique<QWidget>();
        NativeServiceEnvironment::install(stage.get(), *client, QStringLiteral("user-1"));
        auto* gifts = new NativeRoomGifts(client.get(), "pet_mochi", "living_room@base", std::move(items), hidden, 0.5,
                                          100, 140, stage.get());
        gifts->setGeometry(0, 0, 800, 450);
        show(stage.get(), QSize(800, 450));
        EXPECT_TRUE(test::spinUntil([&] { return !gifts->laying(); }));
        settle();
        return gifts;
    }
};

TEST_F(RoomGiftsTest, DrawsEachPlacedGiftStandingOnItsSpot)
{
    NativeRoomGifts* gifts = place(roomItems());
    ASSERT_EQ(gifts->placed().size(), 1);
    auto* teddy = find<NativeGiftPicture>(gifts, "room.gift.g_teddy");
    // floor_left stands at 18% of the 800 by 450 scene, raised above the 140-point bottom band; a gift is
    // 16% of the scene's height tall.
    EXPECT_EQ(teddy->geometry(), QRect(108, 238, 72, 72));
    EXPECT_FALSE(gifts->showsHint());
    EXPECT_FALSE(gifts->error());
    ASSERT_TRUE(test::spinUntil([&] { return teddy->picture().has_value(); }));
    save(stage.get(), "room-gifts");

    // A new size lays the gifts out again; the top and bottom bands alone do not.
    const qsizetype loads = requestsTo("/life/props").size();
    gifts->resize(700, 450);
    ASSERT_TRUE(test::spinUntil([&] { return !gifts->laying() && !gifts->placed().isEmpty(); }));
    EXPECT_GT(requestsTo("/life/props").size(), loads);
    EXPECT_EQ(find(gifts, "room.gift.g_teddy")->geometry(), QRect(58, 238, 72, 72))
        << "the scene is cropped at both sides";
    gifts->setInputs("living_room@base", roomItems(), false, 0.5, 120, 160);
    EXPECT_EQ(gifts->placed().size(), 1);
}

TEST_F(RoomGiftsTest, NothingLoadsWhileHiddenOrWithoutItems)
{
    for (const auto& [items, hidden] : QList<QPair<JSONValue, bool>>{{roomItems(), true},
                                                                     {JSONValue(), false},
                                                                     {JSONValue::decode("{}"), false},
                                                                     {JSONValue::decode("[]"), false}}) {
        NativeRoomGifts* gifts = place(items, hidden);
        EXPECT_TRUE(gifts->placed().isEmpty());
        EXPECT_FALSE(gifts->error());
    }
    EXPECT_TRUE(requestsTo("/life/props").isEmpty());
}

TEST_F(RoomGiftsTest, TellsOfUnplacedItemsAndPassingFailures)
{
    QJsonObject roomItemsObject = QJsonDocument::fromJson(fixture("props/props.json")).object()["roomItems"].toObject();
    QJsonArray here = roomItemsObject["living_room"].toArray();
    here.append(QJsonObject{{"giftId", "g_x"}, {"propId", "cake"}, {"spot", "attic"}});
    roomItemsObject.insert("living_room", here);
    local.service().route("GET", propsRoute, Answer::json(200, propsWith("roomItems", roomItemsObject)));
    NativeRoomGifts* gifts = place(roomItems());
    EXPECT_TRUE(gifts->showsHint());
    EXPECT_EQ(find(gifts, "room.gifts.hint")->y(), 100);

    local.service().route("GET", propsRoute, Answer::json(503, R"({"error":"busy"})"));
    gifts = place(roomItems());
    ASSERT_TRUE(gifts->error());
    EXPECT_TRUE(find<NativeRoomNotice>(stage.get(), "room.gifts.notice")->shown());

    local.service().route("GET", propsRoute, Answer::json(404, R"({"error":"none"})"));
    gifts = place(roomItems());
    EXPECT_FALSE(gifts->error()) << "a permanent failure is not the room's to tell";
}

} // namespace

} // namespace palvine
