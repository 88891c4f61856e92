#include "PalvineKit/Props/NativePropsSession.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineProps/PropsServiceFixture.h"

#include <QJsonArray>

namespace palvine {

namespace {

using localservice::Answer;
const QString eventsRoute = QStringLiteral("/api/native/v1/companions/{id}/life/events");
const QString propsRoute = QStringLiteral("/api/native/v1/companions/{id}/life/props");

class PropsSessionTest : public test::PropsServiceTest {
protected:
    int changes = 0;
    NativePropsSession::Changed changed()
    {
        return [this]() -> QCoro::Task<void> {
            ++changes;
            co_return;
        };
    }
    std::unique_ptr<NativePropsSession> loaded()
    {
        auto session = std::make_unique<NativePropsSession>(client.get(), "pet_mochi");
        const auto outcome = test::run(session->load(false));
        EXPECT_TRUE(outcome.value.value_or(false));
        return session;
    }
    static QStringList spotIDs(const NativePropsSession& session)
    {
        QStringList ids;
        for (const JSONValue& spot : session.spots())
            ids << spot["id"].string();
        return ids;
    }
};

TEST_F(PropsSessionTest, LoadsTheRecordRoomAndTheSpotsTheCompanionLeavesFree)
{
    auto session = loaded();
    EXPECT_TRUE(session->enabled());
    EXPECT_EQ(session->room(), "living_room");
    ASSERT_TRUE(session->scene());
    ASSERT_TRUE(session->matte());
    EXPECT_EQ(session->data()["defs"].array().size(), 5);
    EXPECT_EQ(spotIDs(*session), QStringList({"floor_left", "floor_right", "shelf_left", "shelf_right", "window"}));
    EXPECT_EQ(session->spot(), "floor_left") << "the first spot is chosen";
    EXPECT_EQ(session->displayName("teddy"), "Teddy bear");
    EXPECT_EQ(session->displayName("unknown"), NativeCopy::text("b2.gift"));
    const auto query = requestsTo("/life/props").first().query;
    EXPECT_TRUE(query.contains("tzOffsetMinutes=")) << query.toStdString();

    // A chosen spot that still exists survives a reload; the companion covering a spot drops it.
    session->setSpot("window");
    const JSONValue layout = test::run(session->propsLayout({}, 800, 450, 0.5, 0, 0)).value.value_or(JSONValue());
    EXPECT_EQ(layout["placed"].array().size(), 1) << "the teddy stands on its spot";
    EXPECT_EQ(layout["placed"].array().first()["image"].string(), "/props-media/teddy.svg");
    const JSONValue banded = test::run(session->propsLayout({}, 800, 450, 0.5, 200, 100)).value.value_or(JSONValue());
    for (const JSONValue& spot : banded["spots"].array())
        EXPECT_TRUE(spot["y"].number() >= 200 && spot["y"].number() <= 350) << "spots keep clear of the bands";
    const JSONValue closed = test::run(session->propsLayout({}, 800, 450, 0.5, 300, 200)).value.value_or(JSONValue());
    EXPECT_TRUE(closed["spots"].array().isEmpty()) << "bands that meet leave no room";
    EXPECT_TRUE(test::run(session->load(false)).value.value_or(false));
    EXPECT_EQ(session->spot(), "window");
    EXPECT_TRUE(test::run(session->propsLayout({}, 0, 450, 0.5, 0, 0)).value.value_or(JSONValue("x")).isNull());
}

TEST_F(PropsSessionTest, FeatureOffOrFailedLoadsKeepWhatWasThere)
{
    auto session = loaded();
    local.service().route("GET", propsRoute, Answer::json(503, R"({"error":"busy"})"));
    EXPECT_FALSE(test::run(session->load(false)).value.value_or(true));
    EXPECT_TRUE(session->loadFailed());
    EXPECT_TRUE(session->error()) << "the pages' mode always tells";
    EXPECT_EQ(session->data()["defs"].array().size(), 5) << "the old record stays";
    EXPECT_FALSE(session->busy());

    local.service().route("GET", propsRoute, Answer::json(404, R"({"error":"none"})"));
    auto room = std::make_unique<NativePropsSession>(client.get(), "pet_mochi");
    EXPECT_FALSE(test::run(room->load(true)).value.value_or(true));
    EXPECT_TRUE(room->loadFailed());
    EXPECT_FALSE(room->error()) << "the room's mode keeps quiet about a permanent failure";
}

TEST_F(PropsSessionTest, GivingSendsOneEventAndAResendKeepsItsIdentity)
{
    auto session = loaded();
    local.service().route("POST", eventsRoute, Answer::json(503, R"({"error":"later"})"));
    test::run(session->place("lamp", std::nullopt, changed()));
    ASSERT_FALSE(session->pending().isNull()) << "a server failure keeps the event for a re-send";
    EXPECT_TRUE(session->error());
    EXPECT_EQ(changes, 0);

    // Another gift while one is pending is refused without a request.
    const qsizetype sent = bodiesTo("POST", "/life/events").size();
    test::run(session->place("teddy", QString(), changed()));
    EXPECT_EQ(bodiesTo("POST", "/life/events").size(), sent);
    EXPECT_EQ(session->error(), NativeCopy::text("d.pending"));

    local.service().route("POST", eventsRoute, Answer::json(200, R"({"ok":true})"));
    test::run(session->retryPending(changed()));
    QList<QJsonObject> events = bodiesTo("POST", "/life/events");
    // The fulfilled wish of the day is reported on the same path; only the gifts count here.
    events.removeIf([](const QJsonObject& event) { return event.value("kind").toString() != "gift"; });
    ASSERT_EQ(events.size(), 2);
    const QJsonObject first = events.first();
    EXPECT_EQ(first.value("kind").toString(), "gift");
    EXPECT_EQ(first.value("propId").toString(), "lamp");
    EXPECT_EQ(first.value("roomId").toString(), "living_room");
    EXPECT_EQ(first.value("spot").toString(), "floor_left");
    EXPECT_FALSE(first.contains("giftId"));
    EXPECT_TRUE(first.value("tzOffsetMinutes").isDouble());
    EXPECT_EQ(events.last().value("id"), first.value("id")) << "a re-send is the same event";
    EXPECT_TRUE(session->pending().isNull());
    EXPECT_EQ(changes, 1);

    // A refusal drops the event.
    local.service().route("POST", eventsRoute, Answer::json(409, R"({"error":"conflict"})"));
    test::run(session->place("plant", QString(), changed()));
    EXPECT_TRUE(bodiesTo("POST", "/life/events").last().contains("giftId"));
    EXPECT_TRUE(session->pending().isNull());
    EXPECT_TRUE(session->error());
}

TEST_F(PropsSessionTest, MovingAndStoringRewriteTheRoomsItems)
{
    auto session = loaded();
    const JSONValue teddy = session->data()["roomItems"]["living_room"].array().first();
    test::run(session->move(teddy, QString("window"), changed()));
    QList<QJsonObject> writes = bodiesTo("PATCH", "/state");
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes.last().value("expected_revision").toInt(), 7);
    const QJsonObject roomItems = writes.last()["settings"].toObject()["room_items"].toObject();
    EXPECT_EQ(roomItems["living_room"].toArray()[0].toObject()["spot"].toString(), "window");
    EXPECT_TRUE(roomItems["living_room"].toArray()[0].toObject()["at"].isNull());
    EXPECT_EQ(roomItems["garden"].toArray().size(), 1) << "other rooms are written back unchanged";
    EXPECT_EQ(changes, 1);

    test::run(session->move(teddy, std::nullopt, changed()));
    writes = bodiesTo("PATCH", "/state");
    EXPECT_TRUE(writes.last()["settings"].toObject()["room_items"].toObject()["living_room"].toArray().isEmpty());

    // A spot the room does not have writes nothing and tells why.
    test::run(session->move(teddy, QString("attic"), changed()));
    EXPECT_EQ(bodiesTo("PATCH", "/state").size(), 2);
    EXPECT_EQ(session->error(), NativeCopy::text("native.unavailable"));
    EXPECT_FALSE(session->busy());
}

TEST_F(PropsSessionTest, LeavingDropsTheRunningLoad)
{
    auto session = std::make_unique<NativePropsSession>(client.get(), "pet_mochi");
    auto outcome = test::startDriving(session->load(false));
    EXPECT_TRUE(session->busy());
    session->leave();
    EXPECT_FALSE(session->busy());
    ASSERT_TRUE(test::spinUntil([&] { return outcome->finished; }));
    EXPECT_FALSE(outcome->value.value_or(true));
    EXPECT_TRUE(session->data().isNull()) << "nothing of the dropped load lands";
}

} // namespace

} // namespace palvine
