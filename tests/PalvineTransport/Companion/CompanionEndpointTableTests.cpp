#include "PalvineTransport/Transport/Endpoints/CatalogueEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/ChatHistoryEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/DeletionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/EventEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/MeetingEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/RoomEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/TaskEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

// The body as compact JSON with sorted keys, so that member order does not matter.
QByteArray canonical(const QByteArray& body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return document.isNull() ? body : document.toJson(QJsonDocument::Compact);
}

} // namespace

class CompanionEndpointTable : public ClientFixture {
protected:
    struct Case {
        const char* name;
        // Runs the call against the fixtures and checks what it decoded; answers the failure, if any.
        std::function<std::exception_ptr()> call;
        QByteArray method;
        QByteArray path;
        QByteArray query; // raw, as sent
        QByteArray body;  // canonical JSON; empty for none
    };

    template <typename T, typename Verify> std::exception_ptr check(QCoro::Task<T> task, Verify verify)
    {
        auto outcome = run(std::move(task));
        if (!outcome.error)
            verify(*outcome.value);
        return outcome.error;
    }
    template <typename T> std::exception_ptr check(QCoro::Task<T> task) { return run(std::move(task)).error; }
};

TEST_F(CompanionEndpointTable, EveryEndpointSendsItsRequestAndDecodesTheFixture)
{
    const QString locale = NativeCopy::locale();
    const QByteArray localeQuery = "locale=" + locale.toUtf8();
    const QList<Case> cases{
        {"chat history",
         [&] {
             return check(client->chatHistory().messages("pet_mochi"), [](const auto& messages) {
                 ASSERT_EQ(messages.size(), 4);
                 EXPECT_EQ(messages[1].role, "assistant");
                 EXPECT_EQ(messages[3].pinnedMemoryId, "mem_0007");
             });
         },
         "GET", "/api/companions/pet_mochi/chat", "", ""},
        {"memories",
         [&] {
             return check(client->chatHistory().memories("pet_mochi"), [](const auto& memories) {
                 ASSERT_EQ(memories.size(), 2);
                 EXPECT_EQ(memories[0].sourceMessageId, "msg_0103");
             });
         },
         "GET", "/api/companions/pet_mochi/memories", "", ""},
        {"memory deletion", [&] { return check(client->chatHistory().deleteMemory("pet_mochi", "mem_0003")); },
         "DELETE", "/api/companions/pet_mochi/memories/mem_0003", "", ""},
        {"preparation",
         [&] {
             return check(client->catalogue().preparation("pet_kumo"), [](const auto& preparation) {
                 EXPECT_EQ(preparation.stage, "moves");
                 ASSERT_TRUE(preparation.facts);
                 EXPECT_EQ(preparation.facts->completed, 2);
             });
         },
         "GET", "/api/companions/pet_kumo/progress", "", ""},
        {"first preparation push", [&] { return check(client->catalogue().triggerPreparation("pet_kumo", true)); },
         "POST", "/api/companions/pet_kumo/progress", "", "{}"},
        {"preparation retry", [&] { return check(client->catalogue().triggerPreparation("pet_kumo", false)); }, "POST",
         "/api/companions/pet_kumo/progress/retry", "", "{}"},
        {"meeting action",
         [&] {
             return check(
                 client->meeting().postAction("pet_mochi", "open", std::nullopt, std::nullopt, "env_20240501_b"),
                 [](const auto& first) { EXPECT_EQ(first, true); });
         },
         "POST", "/api/native/v1/companions/pet_mochi/meeting", "", ""},
        {"visit",
         [&] {
             return check(client->room().recordVisit("pet_mochi", QUuid("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")),
                          [](const auto& visit) {
                              EXPECT_EQ(visit.visitId, "visit_7f3a");
                              EXPECT_EQ(visit.metAt, "2024-04-28T09:32:10Z");
                          });
         },
         "POST", "/api/native/v1/companions/pet_mochi/visits", "",
         R"({"client_request_id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","kind":"entered","presented":true})"},
        {"task delivery", [&] { return check(client->tasks().deliver("pet_mochi")); }, "POST",
         "/api/companions/pet_mochi/tasks/deliver", "", "{}"},
        {"task deletion", [&] { return check(client->tasks().remove("pet_mochi", "task_0042")); }, "DELETE",
         "/api/companions/pet_mochi/tasks/task_0042", "", ""},
        {"events",
         [&] {
             return check(client->events().summary("pet_mochi", false), [](const auto& summary) {
                 EXPECT_EQ(summary.unreadCount, 1);
                 ASSERT_EQ(summary.events.size(), 2);
                 EXPECT_EQ(summary.events[0].dueAt, "2024-05-01T18:00:00Z");
             });
         },
         "GET", "/api/native/v1/companions/pet_mochi/events", "", ""},
        {"events with history", [&] { return check(client->events().summary("pet_mochi", true)); }, "GET",
         "/api/native/v1/companions/pet_mochi/events", "history=1", ""},
        {"one event",
         [&] {
             return check(client->events().detail("pet_mochi", "evt_0042", true), [](const auto& detail) {
                 ASSERT_TRUE(detail.notice);
                 EXPECT_EQ(detail.notice->params.value("text"), "Call grandma");
                 ASSERT_TRUE(detail.task);
                 EXPECT_EQ(detail.task->dueAt, "2024-05-01T18:00:00Z");
             });
         },
         "GET", "/api/native/v1/companions/pet_mochi/events/evt_0042", "history=1", ""},
        {"event read", [&] { return check(client->events().markRead("pet_mochi", "evt_0042")); }, "POST",
         "/api/native/v1/companions/pet_mochi/events/evt_0042/read", "", "{}"},
        {"life request",
         [&] {
             return check(client->life().request("pet_mochi", "songs/options", "GET", std::nullopt, {{"limit", "2"}}),
                          [](const auto& reply) { EXPECT_EQ(reply["default_id"], JSONValue("song_sunny")); });
         },
         "GET", "/api/native/v1/companions/pet_mochi/life/songs/options", "limit=2", ""},
        {"life request with a body",
         [&] {
             return check(client->life().request("pet_mochi", "profile", "PATCH",
                                                 JSONValue(JSONValue::Object{{"voiceId", JSONValue("voice_warm_2")}})));
         },
         "PATCH", "/api/native/v1/companions/pet_mochi/life/profile", "", R"({"voiceId":"voice_warm_2"})"},
        {"adoption",
         [&] {
             CatalogTemplate shiba;
             shiba.id = "tpl_shiba";
             shiba.kit = "dog";
             shiba.personalityPreset = "playful";
             return check(client->catalogue().adopt(shiba, "Kumo", std::nullopt, "", std::nullopt),
                          [](const auto& pet) { EXPECT_EQ(pet.id, "pet_kumo"); });
         },
         "POST", "/api/companions", localeQuery, ""},
    };

    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        service().clearRequests();
        const std::exception_ptr error = entry.call();
        EXPECT_FALSE(error) << describe(error);
        ASSERT_EQ(service().requests().size(), 1);
        const auto request = service().requests().first();
        EXPECT_EQ(request.method, entry.method);
        EXPECT_EQ(request.path, entry.path);
        EXPECT_EQ(request.query, entry.query);
        EXPECT_EQ(request.header("Authorization"), "Bearer token-1");
        if (!entry.body.isEmpty()) {
            EXPECT_EQ(canonical(request.body), canonical(entry.body));
        }
        if (entry.method == "GET" || entry.method == "DELETE") {
            EXPECT_TRUE(request.body.isEmpty());
        }
    }
}

TEST_F(CompanionEndpointTable, IdentifiersThatDoNotFillOneSegmentAreRefusedBeforeSending)
{
    const QList<std::pair<const char*, std::function<std::exception_ptr()>>> calls{
        {"history", [&] { return run(client->chatHistory().messages("a/b")).error; }},
        {"memories", [&] { return run(client->chatHistory().memories("")).error; }},
        {"memory deletion", [&] { return run(client->chatHistory().deleteMemory("pet_mochi", "m/1")).error; }},
        {"preparation", [&] { return run(client->catalogue().preparation("")).error; }},
        {"meeting", [&] { return run(client->meeting().day("a/b", "room", {})).error; }},
        {"visit", [&] { return run(client->room().recordVisit("", QUuid::createUuid())).error; }},
        {"voice", [&] { return run(client->room().welcomeVoice("a/b", "Hi")).error; }},
        {"task", [&] { return run(client->tasks().remove("pet_mochi", "")).error; }},
        {"task creation",
         [&] { return run(client->tasks().createReminder("x/y", "t", "x", QDateTime(), "en")).error; }},
        {"event", [&] { return run(client->events().detail("pet_mochi", "e/1", false)).error; }},
        {"event parent reference", [&] { return run(client->events().markRead("pet_mochi", "..")).error; }},
        {"deletion", [&] { return run(client->deletion().deleteCompanion("pet mochi")).error; }},
        {"deletion line break", [&] { return run(client->deletion().deleteCompanion("pet_mochi\n")).error; }},
        {"life identifier", [&] { return run(client->life().request("pet mochi", "today", "GET")).error; }},
        {"life dot", [&] { return run(client->life().request("pet_mochi", "photo-wall/a.jpg", "GET")).error; }},
        {"life parent", [&] { return run(client->life().request("pet_mochi", "../secrets", "GET")).error; }},
        {"life question mark", [&] { return run(client->life().request("pet_mochi", "today?x=1", "GET")).error; }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_EQ(kindOf(call()), PalvineError::Kind::invalidResponse) << name;
    EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(CompanionEndpointTable, RepliesThatAnswerNothingMayBeEmptyButNotBroken)
{
    // Deletion, delivery and the read mark drop their reply: no content is success, a body must be JSON.
    service().route("DELETE", "/api/companions/{id}/tasks/{taskID}", Answer::bytes(204, {}, {}));
    service().route("POST", "/api/companions/{id}/tasks/deliver", Answer::bytes(204, {}, {}));
    service().route("POST", "/api/native/v1/companions/{id}/events/{eventID}/read", Answer::bytes(200, {}, {}));
    EXPECT_FALSE(run(client->tasks().remove("pet_mochi", "task_0042")).error);
    EXPECT_FALSE(run(client->tasks().deliver("pet_mochi")).error);
    EXPECT_FALSE(run(client->events().markRead("pet_mochi", "evt_0042")).error);
    service().route("POST", "/api/native/v1/companions/{id}/events/{eventID}/read", Answer::json(200, "null"));
    EXPECT_FALSE(run(client->events().markRead("pet_mochi", "evt_0042")).error);
    service().route("DELETE", "/api/companions/{id}/tasks/{taskID}", Answer::bytes(200, "<html>", "text/html"));
    EXPECT_TRUE(run(client->tasks().remove("pet_mochi", "task_0042")).error);
    // A record answer is still required where the endpoint returns one.
    service().route("GET", "/api/companions/{id}/chat", Answer::json(200, "{}"));
    EXPECT_TRUE(run(client->chatHistory().messages("pet_mochi")).errorAs<DecodingError>());
}

TEST_F(CompanionEndpointTable, MemoryDeletionSucceedsOnNoContentOnly)
{
    struct Row {
        Answer answer;
        std::optional<qint64> status;
        QString text;
    };
    const QList<Row> rows{
        {Answer::bytes(204, {}, {}), std::nullopt, {}},
        {Answer::json(200, R"({"ok":true})"), 200, R"({"ok":true})"},
        {Answer::json(404, R"({"error":"gone"})"), 404, R"({"error":"gone"})"},
        {Answer::bytes(500, QByteArray("bad \xff byte"), "text/plain"), 500, QStringLiteral("bad \uFFFD byte")}};
    for (const Row& row : rows) {
        service().route("DELETE", "/api/companions/{id}/memories/{memoryID}", row.answer);
        const auto outcome = run(client->chatHistory().deleteMemory("pet_mochi", "mem_1"));
        if (!row.status) {
            EXPECT_FALSE(outcome.error) << describe(outcome.error);
            continue;
        }
        const auto failure = palvineError(outcome.error);
        ASSERT_TRUE(failure) << *row.status;
        EXPECT_EQ(failure->kind(), PalvineError::Kind::server);
        EXPECT_EQ(failure->status(), *row.status);
        EXPECT_EQ(failure->body(), row.text);
    }
}
