#include "PalvineKit/RoomScreen/NativeRoomClock.h"
#include "PalvineKit/RoomScreen/NativeRoomClockFace.h"
#include "PalvineKit/Weather/NativeWeatherSession.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ViewHarness.h"

#include <QTemporaryDir>
#include <QUuid>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

using localservice::Answer;

const QString weather = QStringLiteral("/api/companions/{id}/weather");

struct Service : test::LocalServiceFixture {
    void TestBody() override {}
    using LocalServiceFixture::certificate;
    using LocalServiceFixture::service;
    using LocalServiceFixture::SetUp;
    using LocalServiceFixture::TearDown;
    using LocalServiceFixture::url;
};

ChatWeatherCard card(const char* condition, bool night, std::optional<qint64> now, const char* place)
{
    ChatWeatherCard card;
    card.condition = QString::fromLatin1(condition);
    card.night = night;
    card.now = now;
    card.place = QString::fromUtf8(place);
    return card;
}

class RoomClockFaceTest : public test::ViewHarness {
protected:
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 41, 30), Qt::LocalTime).toUTC());
    void SetUp() override
    {
        ViewHarness::SetUp();
        Clock::setShared(clock);
    }
    void TearDown() override
    {
        Clock::setShared(nullptr);
        ViewHarness::TearDown();
    }
};

TEST_F(RoomClockFaceTest, WhatTheCapsuleShows)
{
    struct Case {
        std::optional<ChatWeatherCard> card;
        bool open;
        std::optional<QString> symbol;
        std::optional<QString> sky;
        std::optional<QString> place;
        const char* shot;
    };
    const Case cases[] = {
        {std::nullopt, true, std::nullopt, std::nullopt, std::nullopt, "room-clock-time"},
        {card("clear", true, 12, "Lisbon"), false, QStringLiteral("moon.stars"), std::nullopt, std::nullopt,
         "room-clock-closed"},
        {card("clear", false, -3, "Lisbon"), true, QStringLiteral("sun.max"), QStringLiteral("Clear -3°"),
         QStringLiteral("Lisbon"), "room-clock-open"},
        {card("rain", false, std::nullopt, ""), true, QStringLiteral("cloud.rain"), QStringLiteral("Rain"),
         std::nullopt, nullptr},
        {card("volcanic", false, 20, "Nowhere"), true, QStringLiteral("cloud"),
         NativeCopy::text(QStringLiteral("c2.sky.volcanic"), QStringLiteral("en")) + QStringLiteral(" 20°"),
         QStringLiteral("Nowhere"), nullptr},
    };
    for (const Case& c : cases) {
        NativeRoomClockFace face;
        face.setCard(c.card);
        face.setOpen(c.open);
        show(&face);
        EXPECT_EQ(face.shownTime(),
                  QLocale::system().toString(QTime(9, 41), QLocale::ShortFormat).remove(QStringLiteral(":00")));
        EXPECT_EQ(face.shownSymbol(), c.symbol);
        EXPECT_EQ(face.shownSky(), c.sky);
        EXPECT_EQ(face.shownPlace(), c.place);
        EXPECT_GE(face.height(), 28);
        if (c.shot)
            save(&face, QString::fromLatin1(c.shot));
    }
}

TEST_F(RoomClockFaceTest, TheTimeMovesAtEachMinuteBoundary)
{
    NativeRoomClockFace face;
    show(&face);
    const QString first = face.shownTime();
    clock->advance(29s);
    settle();
    EXPECT_EQ(face.shownTime(), first);
    clock->advance(1s);
    settle();
    const QString second = face.shownTime();
    EXPECT_NE(second, first);
    clock->advance(59s);
    settle();
    EXPECT_EQ(face.shownTime(), second);
    clock->advance(1s);
    settle();
    EXPECT_NE(face.shownTime(), second);
}

// The clock and its weather session against the local service; time moves only when told.
class RoomClockTest : public RoomClockFaceTest {
protected:
    Service local;
    QTemporaryDir dir;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;

    void SetUp() override
    {
        RoomClockFaceTest::SetUp();
        local.SetUp();
        store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-clock-test-") +
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
        ASSERT_FALSE(test::run(store->save(QStringLiteral("token-1"))).error) << "no keychain";
        const APIConfiguration configuration(local.url(QStringLiteral("/")), 100);
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {Service::certificate().certificate};
        auth = std::make_shared<AuthSession>(configuration, store, sessionOptions);
        PalvineClient::Options options;
        options.trustedCertificates = {Service::certificate().certificate};
        options.localStateRoot = dir.filePath(QStringLiteral("state"));
        client = std::make_unique<PalvineClient>(configuration, auth, options);
    }
    void TearDown() override
    {
        client.reset();
        if (store)
            test::run(store->save(std::nullopt));
        local.TearDown();
        RoomClockFaceTest::TearDown();
    }
    int weatherRequests()
    {
        int count = 0;
        for (const auto& request : local.service().requests())
            count += request.path.endsWith("/weather") ? 1 : 0;
        return count;
    }
};

TEST_F(RoomClockTest, LoadsOnShowEveryHalfHourAndAgainWhenShownAgain)
{
    NativeRoomClock view(client.get(), QStringLiteral("pet_1"));
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Weather"));
    show(&view);
    ASSERT_TRUE(test::spinUntil([&] { return view.session()->loaded() && !view.session()->busy(); }));
    EXPECT_EQ(weatherRequests(), 1);
    EXPECT_EQ(view.face()->shownSymbol(), QStringLiteral("cloud.sun"));
    EXPECT_FALSE(view.face()->shownSky());

    click(&view);
    settle();
    EXPECT_TRUE(view.open());
    EXPECT_EQ(view.face()->shownPlace(), QStringLiteral("Lisbon"));
    save(&view, QStringLiteral("room-clock-loaded"));

    // A failure keeps the card; the clock does not show it.
    local.service().route("GET", weather, Answer::json(500, R"({"error":"down"})"));
    clock->advance(1799s);
    test::settle(50);
    EXPECT_EQ(weatherRequests(), 1);
    clock->advance(1s);
    ASSERT_TRUE(test::spinUntil([&] { return view.session()->error().has_value(); }));
    EXPECT_EQ(weatherRequests(), 2);
    EXPECT_TRUE(view.session()->card());
    EXPECT_EQ(view.face()->shownPlace(), QStringLiteral("Lisbon"));

    click(&view);
    EXPECT_FALSE(view.face()->shownSky());
    EXPECT_EQ(view.face()->shownSymbol(), QStringLiteral("cloud.sun")) << "closing keeps the symbol";

    view.hide();
    clock->advance(3600s);
    test::settle(50);
    EXPECT_EQ(weatherRequests(), 2) << "a hidden clock does not load";
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return weatherRequests() == 3; }));
}

TEST_F(RoomClockTest, ALoadWhileBusyReturnsAtOnce)
{
    NativeWeatherSession session(client.get(), QStringLiteral("pet_1"));
    auto first = test::startDriving(session.load());
    EXPECT_TRUE(session.busy());
    auto second = test::startDriving(session.load());
    EXPECT_TRUE(second->finished) << "the second load ends without a request";
    ASSERT_TRUE(test::spinUntil([&] { return first->finished; }));
    EXPECT_EQ(weatherRequests(), 1);
    ASSERT_TRUE(session.card());
    EXPECT_EQ(session.card()->place, QStringLiteral("Lisbon"));
    EXPECT_FALSE(session.busy());
    EXPECT_FALSE(session.error());
}

} // namespace
} // namespace palvine
