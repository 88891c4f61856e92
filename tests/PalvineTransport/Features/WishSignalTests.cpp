#include "PalvineTransport/Transport/Endpoints/WishEndpoints.h"
#include "tests/PalvineTransport/Features/FeaturesFixture.h"

#include "Platform/Async/CancellationError.h"
#include "Platform/NotificationCenter.h"
#include "tools/localservice/core/Fixtures.h"

#include <QFile>
#include <QJsonObject>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using localservice::RecordedRequest;

namespace {
const QString pet = QStringLiteral("pet_mochi");
const QString today = QStringLiteral("/api/native/v1/companions/pet_mochi/life/today");
const QString events = QStringLiteral("/api/native/v1/companions/pet_mochi/life/events");
} // namespace

class WishSignal : public FeaturesFixture {
protected:
    void SetUp() override
    {
        FeaturesFixture::SetUp();
        signInAs(QStringLiteral("user_1"));
        service().clearRequests();
        clock->setWallNow(QDateTime(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC));
        NotificationCenter::shared().observe(QStringLiteral("Palvine.wish.received"), &context,
                                             [this](const QVariantMap& payload) { received.append(payload); });
    }

    std::exception_ptr signal(const QString& word) { return run(client->wishes().signal(pet, word)).error; }
    QStringList paths()
    {
        QStringList list;
        for (const RecordedRequest& request : service().requests())
            list.append(QString::fromUtf8(request.method + ' ' + request.path));
        return list;
    }
    QJsonObject eventBody(qsizetype index)
    {
        QList<RecordedRequest> posted;
        for (const RecordedRequest& request : service().requests()) {
            if (request.method == "POST")
                posted.append(request);
        }
        return QJsonDocument::fromJson(posted.value(index).body).object();
    }

    QObject context;
    QList<QVariantMap> received;
};

TEST_F(WishSignal, MatchingSignalIsReportedOnceAndAnnounced)
{
    ASSERT_FALSE(signal("chat_sent"));
    EXPECT_EQ(paths(), QStringList({"GET " + today, "POST " + events, "GET " + today}));
    const RecordedRequest read = service().requests()[0];
    EXPECT_EQ(read.queryValue("tzOffset"), QStringLiteral("0"));
    EXPECT_TRUE(read.queryValue("locale"));

    const QJsonObject body = eventBody(0);
    EXPECT_EQ(body.value("kind").toString(), "wish_done");
    EXPECT_EQ(body.value("wishId").toString(), "wish_20250314");
    EXPECT_TRUE(body.value("tzOffset").isDouble());
    EXPECT_EQ(body.value("id").toString(),
              QUuid::fromString(body.value("id").toString()).toString(QUuid::WithoutBraces));
    EXPECT_EQ(body.value("id").toString().size(), 36);

    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].value("object").toString(), pet);
    EXPECT_EQ(received[0].value("today").toMap().value("date").toString(), "2025-03-14");

    ASSERT_FALSE(signal("chat_sent"));
    EXPECT_EQ(service().requests().size(), 3);
    EXPECT_EQ(received.size(), 1);
}

TEST_F(WishSignal, OtherSignalsReadTheDayOnce)
{
    ASSERT_FALSE(signal("touch"));
    ASSERT_FALSE(signal("song_started"));
    EXPECT_EQ(paths(), QStringList({"GET " + today}));
    EXPECT_TRUE(received.isEmpty());

    // A new local day reads the page again.
    clock->setWallNow(QDateTime(QDate(2025, 3, 15), QTime(12, 0), Qt::UTC));
    ASSERT_FALSE(signal("touch"));
    EXPECT_EQ(service().requests().size(), 2);
}

TEST_F(WishSignal, RefusedEventKeepsItsIdentifierForTheNextTry)
{
    service().route("POST", events, Answer::json(503, R"({"error":"busy"})"));
    EXPECT_EQ(palvineError(signal("chat_sent"))->status(), 503);
    service().route("POST", events, Answer::json(200, R"({"ok":true})"));
    ASSERT_FALSE(signal("chat_sent"));
    EXPECT_EQ(paths(), QStringList({"GET " + today, "POST " + events, "POST " + events, "GET " + today}));
    EXPECT_EQ(eventBody(0).value("id"), eventBody(1).value("id"));
    EXPECT_EQ(received.size(), 1);
}

TEST_F(WishSignal, AcceptedEventIsNotSentAgainWhenTheRereadFails)
{
    QFile page(localservice::Fixtures::defaultFolder() + QStringLiteral("/features/life-today.json"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray todayBody = page.readAll();
    service().routeSequence("GET", today,
                            {Answer::json(200, todayBody), Answer::json(500, "{}"), Answer::json(200, todayBody)});
    EXPECT_EQ(palvineError(signal("chat_sent"))->status(), 500);
    EXPECT_TRUE(received.isEmpty());
    ASSERT_FALSE(signal("touch"));
    EXPECT_EQ(paths(), QStringList({"GET " + today, "POST " + events, "GET " + today, "GET " + today}));
    EXPECT_EQ(received.size(), 1);
}

TEST_F(WishSignal, ConcurrentSignalsShareOneRun)
{
    auto first = start(client->wishes().signal(pet, "chat_sent"));
    auto second = start(client->wishes().signal(pet, "chat_sent"));
    ASSERT_TRUE(spinUntil([&] { return first->finished && second->finished; }));
    EXPECT_FALSE(first->error) << describe(first->error);
    EXPECT_FALSE(second->error) << describe(second->error);
    EXPECT_EQ(service().requests().size(), 3);
    EXPECT_EQ(received.size(), 1);
}

TEST_F(WishSignal, SignOutDuringTheEventCancelsAndRecordsNothing)
{
    service().route("POST", events, Answer::json(200, R"({"ok":true})").after(std::chrono::milliseconds(300)));
    auto pending = start(client->wishes().signal(pet, "chat_sent"));
    ASSERT_TRUE(service().waitForRequests(2));
    setToken(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return pending->finished; }));
    EXPECT_TRUE(pending->errorAs<CancellationError>());
    EXPECT_TRUE(received.isEmpty());

    // Signed in again: the event goes out again with the same identifier.
    setToken(QStringLiteral("token-1"));
    ASSERT_FALSE(signal("chat_sent"));
    EXPECT_EQ(eventBody(0).value("id"), eventBody(1).value("id"));
    EXPECT_EQ(received.size(), 1);
}

TEST_F(WishSignal, OffsetCountsMinutesWestOfUTC)
{
    for (const auto& [zone, minutes] : QList<std::pair<const char*, double>>{{"XST-5:30", -330}, {"XST3:30", 210}}) {
        const ZoneScope scope(zone);
        client = makeClient();
        service().clearRequests();
        ASSERT_FALSE(signal("chat_sent"));
        EXPECT_EQ(service().requests()[0].queryValue("tzOffset"), QString::number(minutes)) << zone;
        EXPECT_EQ(eventBody(0).value("tzOffset").toDouble(), minutes) << zone;
    }
}

TEST_F(WishSignal, NeedsASignedInUser)
{
    service().route("GET", "/api/auth/get-session", localservice::Answer::json(401, "{}"));
    run(auth->restore());
    ASSERT_FALSE(auth->user());
    service().clearRequests();
    EXPECT_TRUE(isPalvineError(signal("chat_sent"), PalvineError::Kind::unauthenticated));
    EXPECT_TRUE(service().requests().isEmpty());
}
