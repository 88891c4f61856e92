#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>
#include <QTcpServer>

#include <cmath>
#include <limits>

namespace palvine::test {
namespace {

const QString statePath = QStringLiteral("/api/native/v1/companions/pet_mochi/state");

class StateWriteCoordinatorTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        serveStateRevisions(7);
    }

    JSONValue::Object body(const char* key, double value) { return {{QString::fromLatin1(key), JSONValue(value)}}; }

    QList<qint64> sentRevisions() const
    {
        QList<qint64> revisions;
        for (const auto& request : requestsTo(statePath, "PATCH"))
            revisions.append(qint64(bodyOf(request).value("expected_revision").toDouble()));
        return revisions;
    }
};

TEST_F(StateWriteCoordinatorTest, WritesGoOutOneAtATimeEachExpectingThePreviousAnswer)
{
    StateWriteCoordinator writer(client.get(), QStringLiteral("pet_mochi"), 7);
    int inFlight = 0;
    int mostInFlight = 0;
    QObject::connect(&service(), &localservice::LocalService::requestReceived,
                     [&] { mostInFlight = std::max(mostInFlight, ++inFlight); });
    QObject::connect(&service(), &localservice::LocalService::requestAnswered, [&] { --inFlight; });

    auto first = start(writer.write(body("affection", 1)));
    auto second = start(writer.write(body("affection", 2)));
    auto third = start(writer.write(body("affection", 3)));
    ASSERT_TRUE(spinUntil([&] { return first->finished && second->finished && third->finished; }));

    ASSERT_FALSE(third->error) << describe(third->error) << describe(first->error);
    EXPECT_EQ(first->value->stateRevision, 8);
    EXPECT_EQ(third->value->stateRevision, 10);
    EXPECT_EQ(sentRevisions(), (QList<qint64>{7, 8, 9}));
    QList<double> affections;
    for (const auto& request : requestsTo(statePath, "PATCH"))
        affections.append(bodyOf(request).value("affection").toDouble());
    EXPECT_EQ(affections, (QList<double>{1, 2, 3})) << "bodies go out in call order, never merged";
    EXPECT_EQ(mostInFlight, 1);
    EXPECT_EQ(writer.revision(), 10);
}

TEST_F(StateWriteCoordinatorTest, ARefusedWriteFailsTheWritesChainedBehindItUntilAReset)
{
    StateWriteCoordinator writer(client.get(), QStringLiteral("pet_mochi"), 5); // the service holds 7
    auto first = start(writer.write(body("affection", 1)));
    auto second = start(writer.write(body("affection", 2)));
    ASSERT_TRUE(spinUntil([&] { return first->finished && second->finished; }));

    ASSERT_TRUE(palvineErrorOf(first->error));
    EXPECT_EQ(palvineErrorOf(first->error)->status(), 409);
    ASSERT_TRUE(palvineErrorOf(second->error));
    EXPECT_EQ(palvineErrorOf(second->error)->status(), 409);
    EXPECT_EQ(sentRevisions(), (QList<qint64>{5})) << "the chained write sends nothing";

    writer.reset(7);
    const auto after = run(writer.write(body("affection", 3)));
    ASSERT_FALSE(after.error);
    EXPECT_EQ(sentRevisions(), (QList<qint64>{5, 7}));
}

TEST_F(StateWriteCoordinatorTest, ADroppedConnectionCountsAsReachingTheService)
{
    service().route("PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"),
                    localservice::Answer::closeConnection());
    StateWriteCoordinator writer(client.get(), QStringLiteral("pet_mochi"), 7);
    const auto first = run(writer.write(body("affection", 1)));
    ASSERT_TRUE(first.error);
    const qsizetype sent = requestsTo(statePath, "PATCH").size();
    const auto second = run(writer.write(body("affection", 2)));
    EXPECT_TRUE(second.error) << "the service may have applied the write: the chain stops";
    EXPECT_EQ(requestsTo(statePath, "PATCH").size(), sent) << "the chained write sends nothing";
}

TEST_F(StateWriteCoordinatorTest, AWriteThatNeverReachedTheServiceDoesNotPoisonTheNextOne)
{
    // A port with nothing listening: the first write cannot connect at all.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
        probe.close();
    }
    ASSERT_NE(port, 0);
    QUrl base = url(QStringLiteral("/"));
    base.setPort(port);
    auto offline = makeClient(base);
    StateWriteCoordinator writer(offline.get(), QStringLiteral("pet_mochi"), 7);
    const auto refused = run(writer.write(body("affection", 1)));
    ASSERT_TRUE(refused.error);

    localservice::LocalService back;
    back.useTls(certificate().certificate, certificate().key);
    auto revision = std::make_shared<qint64>(7);
    back.route("PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"),
               [revision](const localservice::RecordedRequest& request) {
                   if (qint64(bodyOf(request).value("expected_revision").toDouble()) != *revision)
                       return localservice::Answer::json(409, "{}");
                   return localservice::Answer::json(200, stateAnswer(8));
               });
    ASSERT_EQ(back.listen(QHostAddress::LocalHost, port), port);
    const auto next = run(writer.write(body("affection", 2)));
    ASSERT_FALSE(next.error) << "the next write goes out with the revision the failed one expected";
    EXPECT_EQ(next.value->stateRevision, 8);
}

TEST_F(StateWriteCoordinatorTest, AnOutsideChangeIsCheckedAgainstTheServiceBeforeWriting)
{
    struct Case {
        const char* name;
        QString serverSettings;
        QString noted;
        std::optional<JSONValue> look;
        bool passes;
    };
    const JSONValue look(JSONValue::Object{{QStringLiteral("outfit"), JSONValue(QStringLiteral("rain"))}});
    const QList<Case> cases = {
        {"same scene and look", R"({"look":{"outfit":"rain"}})", QStringLiteral("living_room"), look, true},
        {"another scene", R"({"look":{"outfit":"rain"}})", QStringLiteral("garden"), look, false},
        {"settings without a look", R"({"theme":"x"})", QStringLiteral("living_room"), look, false},
        {"empty settings while a look is expected", "{}", QStringLiteral("living_room"), look, false},
        {"empty settings and no look", "{}", QStringLiteral("living_room"), std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        serveStateRevisions(11);
        const QByteArray detail =
            QStringLiteral(R"({"pet":{"id":"pet_mochi","name":"Mochi","personality":"calm",)"
                           R"("scene_id":"living_room","state":{"affection":1,"streak_days":0,"touches_day":"",)"
                           R"("touches_today":0},"settings":%1,"created_at":"2024-04-28T09:30:00Z","day_count":1},)"
                           R"("scenes":[],"state_revision":11})")
                .arg(c.serverSettings)
                .toUtf8();
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        localservice::Answer::json(200, detail));
        StateWriteCoordinator writer(client.get(), QStringLiteral("pet_mochi"), 3);
        writer.noteExternalChange(c.noted, c.look);
        const auto first = run(writer.write(body("affection", 1)));
        if (c.passes) {
            ASSERT_FALSE(first.error) << describe(first.error);
            EXPECT_EQ(sentRevisions(), (QList<qint64>{11})) << "the service's current revision is expected";
            const auto second = run(writer.write(body("affection", 2)));
            EXPECT_FALSE(second.error);
            EXPECT_EQ(requestsTo(QStringLiteral("/api/native/v1/companions/pet_mochi"), "GET").size(), 1)
                << "the refresh is owed once";
        } else {
            ASSERT_TRUE(palvineErrorOf(first.error));
            EXPECT_EQ(palvineErrorOf(first.error)->status(), 409);
            EXPECT_TRUE(sentRevisions().isEmpty());
        }
    }
}

TEST_F(StateWriteCoordinatorTest, UpdateChecksItsValuesBeforeEnqueueing)
{
    struct Case {
        const char* name;
        std::optional<double> affection;
        std::optional<qint64> touches;
        std::optional<qint64> offset;
        bool accepted;
    };
    const QList<Case> cases = {
        {"offset 840", std::nullopt, std::nullopt, 840, true},
        {"offset -840", std::nullopt, std::nullopt, -840, true},
        {"offset 841", std::nullopt, std::nullopt, 841, false},
        {"offset -841", std::nullopt, std::nullopt, -841, false},
        {"negative touches", std::nullopt, -1, std::nullopt, false},
        {"affection not a number", std::numeric_limits<double>::quiet_NaN(), std::nullopt, std::nullopt, false},
        {"nothing given", std::nullopt, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service().clearRequests();
        serveStateRevisions(4);
        StateWriteCoordinator writer(client.get(), QStringLiteral("pet_mochi"), 4);
        const auto outcome = run(writer.update(c.affection, c.touches, std::nullopt, c.offset));
        if (!c.accepted) {
            ASSERT_TRUE(palvineErrorOf(outcome.error));
            EXPECT_EQ(palvineErrorOf(outcome.error)->kind(), PalvineError::Kind::invalidResponse);
            EXPECT_TRUE(requestsTo(statePath).isEmpty());
            continue;
        }
        ASSERT_FALSE(outcome.error);
        const QJsonObject sent = bodyOf(requestsTo(statePath, "PATCH").value(0));
        if (c.offset)
            EXPECT_EQ(sent.value("settings").toObject().value("tz_offset_minutes").toDouble(), double(*c.offset));
        else
            EXPECT_EQ(sent.keys(), QStringList{QStringLiteral("expected_revision")});
    }
}

TEST_F(StateWriteCoordinatorTest, ACallersRevisionIsReplacedAndTheLastSeenTimeIsInternetTime)
{
    StateWriteCoordinator writer(client.get(), QStringLiteral("pet_mochi"), 7);
    JSONValue::Object own = body("expected_revision", 99);
    ASSERT_FALSE(run(writer.write(own)).error);
    const QDateTime seen(QDate(2025, 3, 1), QTime(8, 5, 9), Qt::UTC);
    ASSERT_FALSE(run(writer.update(std::nullopt, 2, seen, std::nullopt)).error);
    EXPECT_EQ(sentRevisions(), (QList<qint64>{7, 8}));
    const QJsonObject sent = bodyOf(requestsTo(statePath, "PATCH").value(1));
    EXPECT_EQ(sent.value("last_seen_at").toString(), QStringLiteral("2025-03-01T08:05:09Z"));
    EXPECT_EQ(sent.value("touches_today").toDouble(), 2.0);
}

TEST_F(StateWriteCoordinatorTest, DeactivationEndsWaitingWritesAndRefusesNewOnesUntilAReset)
{
    service().route("PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"),
                    localservice::Answer::json(200, stateAnswer(8)).after(std::chrono::milliseconds(300)));
    StateWriteCoordinator writer(client.get(), QStringLiteral("pet_mochi"), 7);
    auto inFlight = start(writer.write(body("affection", 1)));
    auto waiting = start(writer.write(body("affection", 2)));
    ASSERT_TRUE(service().waitForRequests(1));
    writer.deactivate();
    ASSERT_TRUE(spinUntil([&] { return inFlight->finished && waiting->finished; }));
    EXPECT_TRUE(isCancellation(waiting->error));
    EXPECT_EQ(requestsTo(statePath, "PATCH").size(), 1) << "the waiting write sends nothing";

    const auto refused = run(writer.write(body("affection", 3)));
    EXPECT_TRUE(isCancellation(refused.error));
    writer.reset(8);
    serveStateRevisions(8);
    const auto again = run(writer.write(body("affection", 4)));
    EXPECT_FALSE(again.error);
}

TEST_F(StateWriteCoordinatorTest, ACancelledCallerStillLeavesItsRevisionToTheNextWrite)
{
    service().route(
        "PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"),
        [revision = std::make_shared<qint64>(7)](const localservice::RecordedRequest& request) {
            if (qint64(bodyOf(request).value("expected_revision").toDouble()) != *revision)
                return localservice::Answer::json(409, "{}");
            ++*revision;
            return localservice::Answer::json(200, stateAnswer(*revision)).after(std::chrono::milliseconds(100));
        });
    StateWriteCoordinator writer(client.get(), QStringLiteral("pet_mochi"), 7);
    CancellationSource caller;
    auto cancelled = start(writer.write(body("affection", 1), caller.token()));
    auto next = start(writer.write(body("affection", 2)));
    caller.cancel();
    ASSERT_TRUE(spinUntil([&] { return cancelled->finished && next->finished; }));
    EXPECT_TRUE(isCancellation(cancelled->error));
    ASSERT_FALSE(next->error);
    EXPECT_EQ(next->value->stateRevision, 9);
}

} // namespace
} // namespace palvine::test
