#include "PalvineTransport/Transport/Endpoints/TaskEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/TaskReminders/NativeTaskReminder.h"
#include "Platform/NotificationCenter.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

class CompanionTasks : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        NotificationCenter::shared().observe(palvineReminderChanged, &context, [this](const QVariantMap& payload) {
            posted << payload.value("object").toString();
        });
    }

    QObject context;
    QStringList posted;
};

TEST_F(CompanionTasks, CreationSendsTheDueTimeInUTCAndTellsTheApplication)
{
    // 08:30 in a zone two hours east of UTC.
    const QDateTime due(QDate(2025, 1, 31), QTime(8, 30, 0, 750), QTimeZone(2 * 3600));
    const auto created = run(client->tasks().createReminder("pet_mochi", "0f8e2a54-6a3c-4d7e-9a55-2f4b1c0d9e11",
                                                            "Water the basil", due, "en"));
    ASSERT_FALSE(created.error) << describe(created.error);
    EXPECT_EQ(created.value->dueAt, "2025-01-31T06:30:00Z");
    EXPECT_EQ(created.value->status, "scheduled");
    const auto request = service().requests().last();
    EXPECT_EQ(request.path, "/api/companions/pet_mochi/tasks");
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(),
              QJsonObject({{"id", "0f8e2a54-6a3c-4d7e-9a55-2f4b1c0d9e11"},
                           {"tool", "reminder"},
                           {"text", "Water the basil"},
                           {"due_at", "2025-01-31T06:30:00Z"},
                           {"locale", "en"}}));
    EXPECT_EQ(posted, QStringList({"pet_mochi"}));
}

TEST_F(CompanionTasks, OnlyASuccessfulChangeIsAnnounced)
{
    service().route("POST", "/api/companions/{id}/tasks", Answer::bytes(200, {}, "application/json"));
    EXPECT_TRUE(
        run(client->tasks().createReminder("pet_mochi", "t1", "x", QDateTime::currentDateTimeUtc(), "en")).error);
    service().route("DELETE", "/api/companions/{id}/tasks/{taskID}", Answer::json(404, R"({"error":"gone"})"));
    EXPECT_EQ(palvineError(run(client->tasks().remove("pet_mochi", "t1")).error)->status(), 404);
    EXPECT_TRUE(posted.isEmpty());

    service().route("DELETE", "/api/companions/{id}/tasks/{taskID}", Answer::json(200, "null"));
    ASSERT_FALSE(run(client->tasks().remove("pet_mochi", "t1")).error);
    ASSERT_FALSE(run(client->tasks().deliver("pet_mochi")).error);
    EXPECT_EQ(posted, QStringList({"pet_mochi"})) << "delivery announces nothing";
    EXPECT_EQ(service().requests().last().body, "{}");
    EXPECT_EQ(service().requests().last().header("Content-Type"), "application/json");
}
