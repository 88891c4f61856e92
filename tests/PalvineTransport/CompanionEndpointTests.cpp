#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Account/CompanionCollection.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Core/PalvineError.h"

#include <QJsonDocument>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

using CompanionEndpointCalls = ClientFixture;

namespace {
QByteArray detailWith(const QByteArray& settings, const QByteArray& revision)
{
    return R"({"pet":{"id":"p1","name":"Mochi","personality":"calm","scene_id":"room","state":{"affection":0,"streak_days":0,"touches_day":"","touches_today":0},"day_count":0,"settings":)" +
           settings + "}" + revision + ",\"scenes\":[]}";
}
} // namespace

TEST_F(CompanionEndpointCalls, ListAndDetailFromTheLocalService)
{
    const auto list = run(client->companions().list());
    ASSERT_FALSE(list.error);
    ASSERT_EQ(list.value->size(), 1);
    EXPECT_EQ(list.value->at(0).name, "Mochi");

    const auto detail = run(client->companions().detail("pet_mochi"));
    ASSERT_FALSE(detail.error);
    EXPECT_EQ(detail.value->stateRevision, 7);
    EXPECT_EQ(service().requests().at(1).path, "/api/native/v1/companions/pet_mochi");
    EXPECT_EQ(palvineError(run(client->companions().detail("a/b")).error)->kind(), PalvineError::Kind::invalidResponse);
    EXPECT_EQ(service().requests().size(), 2);
}

TEST_F(CompanionEndpointCalls, WelcomeWriteSendsTheRevisionUnlessAlreadySeen)
{
    struct Case {
        QByteArray settings;
        QByteArray revision;
        bool patched;
        bool fails;
    };
    const QList<Case> cases{{R"({"welcome_seen":true})", "", false, false},
                            {R"({"welcome_seen":1})", ",\"state_revision\":7", true, false},
                            {"null", ",\"state_revision\":7", true, false},
                            {"{}", "", false, true}};
    for (const Case& entry : cases) {
        service().clearRequests();
        service().route("GET", "/api/native/v1/companions/{id}",
                        Answer::json(200, detailWith(entry.settings, entry.revision)));
        const auto outcome = run(client->companions().markWelcomeSeen("p1"));
        EXPECT_EQ(bool(outcome.error), entry.fails) << entry.settings.toStdString() << describe(outcome.error);
        ASSERT_EQ(service().requests().size(), entry.patched ? 2 : 1) << entry.settings.toStdString();
        if (entry.patched) {
            const auto patch = service().requests()[1];
            EXPECT_EQ(patch.method, "PATCH");
            EXPECT_EQ(patch.path, "/api/native/v1/companions/p1/state");
            EXPECT_EQ(QJsonDocument::fromJson(patch.body).toJson(QJsonDocument::Compact),
                      R"({"expected_revision":7,"settings":{"welcome_seen":true}})");
        }
    }
    service().route("GET", "/api/native/v1/companions/{id}",
                    Answer::json(200, detailWith("{}", ",\"state_revision\":7")));
    service().route("PATCH", "/api/native/v1/companions/{id}/state", Answer::json(409, "{\"error\":\"stale\"}"));
    const auto conflict = palvineError(run(client->companions().markWelcomeSeen("p1")).error);
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->status(), 409);
}
