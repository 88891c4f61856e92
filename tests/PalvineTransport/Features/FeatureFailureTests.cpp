#include "PalvineTransport/Transport/Endpoints/BedtimeEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/GreetingEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/NoteEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/PlazaEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/TaskEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/WeatherEndpoints.h"
#include "tests/PalvineTransport/Features/FeaturesFixture.h"

#include "PalvineModels/Coding/CodingError.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/NotificationCenter.h"

#include <functional>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

const QString pet = QStringLiteral("pet_mochi");

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

CompanionMemory memoryWithEvidence(const char* evidence)
{
    CompanionMemory memory;
    memory.id = QStringLiteral("mem_1");
    memory.evidence = json(evidence);
    return memory;
}

} // namespace

using FeatureFailures = FeaturesFixture;

TEST_F(FeatureFailures, UnusableInputIsRefusedBeforeAnythingIsSent)
{
    const QString longest(128, u'a');
    EXPECT_EQ(ChatEndpoints::checkedID(longest), longest);
    EXPECT_EQ(ChatEndpoints::checkedID("a:B_9-z"), "a:B_9-z");

    const QString stamp = QStringLiteral("bedtime:") + QString(64, u'a');
    const QList<std::pair<const char*, std::function<bool()>>> cases{
        {"version 3", [&] { return refused(client->chat().regenerateReply(pet, "m1", 3)); }},
        {"version -1", [&] { return refused(client->chat().regenerateReply(pet, "m1", -1)); }},
        {"slash", [&] { return refused(client->chat().pinMemory(pet, "a/b")); }},
        {"space", [&] { return refused(client->chat().pinMemory("pet mochi", "m1")); }},
        {"letter outside ASCII", [&] { return refused(client->chat().pinMemory(pet, QString::fromUtf8("é"))); }},
        {"empty", [&] { return refused(client->chat().startCall("")); }},
        {"129 characters", [&] { return refused(client->chat().endCall(pet, QString(129, u'a'))); }},
        {"line feed after the identifier", [&] { return refused(client->chat().endCall(pet, "call\n")); }},
        {"pick without a topic", [&] { return refused(client->chat().topics(pet, ChatTopicAction::pick)); }},
        {"dismiss with a bad topic",
         [&] { return refused(client->chat().topics(pet, ChatTopicAction::dismiss, QStringLiteral("a b"))); }},
        {"subject as a number",
         [&] { return refused(client->chat().reviseMemory(pet, memoryWithEvidence(R"({"subject":1})"), "x", false)); }},
        {"unknown subject",
         [&] {
             return refused(
                 client->chat().reviseMemory(pet, memoryWithEvidence(R"({"subject":"friend"})"), "x", false));
         }},
        {"revision beyond 64 bits",
         [&] {
             return refused(client->chat().reviseMemory(pet, memoryWithEvidence(R"({"revision":1e300})"), "x", false));
         }},
        {"bad memory identifier",
         [&] {
             CompanionMemory m;
             m.id = "a.b";
             return refused(client->chat().reviseMemory(pet, m, "x", false));
         }},
        {"moment without kind", [&] { return refused(client->chat().momentOpener(pet, json(R"({"id":"m1"})"))); }},
        {"moment with an empty id",
         [&] { return refused(client->chat().momentOpener(pet, json(R"({"kind":"moment","id":""})"))); }},
        {"moment id of 201 characters",
         [&] {
             return refused(client->chat().momentOpener(
                 pet,
                 JSONValue(JSONValue::Object{{"kind", JSONValue("moment")}, {"id", JSONValue(QString(201, u'x'))}})));
         }},
        {"report with a bad message", [&] { return refused(client->chat().reportMessage(pet, "m/1", "r", "")); }},
        {"feedback with a bad companion", [&] { return refused(client->chat().sendFeedback("", "m1", std::nullopt)); }},
        {"greeting path with a slash", [&] { return refused(client->greeting().fetch("a/b")); }},
        {"bedtime companion with a blank", [&] { return refused(client->bedtime().createStory("pet mochi", {})); }},
        {"story with upper-case digits",
         [&] { return refused(client->bedtime().audio(pet, QStringLiteral("bedtime:") + QString(64, u'A'))); }},
        {"story with 63 digits", [&] { return refused(client->bedtime().audio(pet, stamp.chopped(1))); }},
        {"story with 65 digits", [&] { return refused(client->bedtime().audio(pet, stamp + "a")); }},
        {"story without its prefix", [&] { return refused(client->bedtime().audio(pet, QString(64, u'a'))); }},
        {"valid story, bad companion", [&] { return refused(client->bedtime().audio("a/b", stamp)); }},
        {"offset 841", [&] { return refused(client->weather().fetch(pet, 841, "en")); }},
        {"offset -841", [&] { return refused(client->weather().fetch(pet, -841, "en")); }},
        {"German", [&] { return refused(client->weather().fetch(pet, 0, "de")); }},
        {"weather companion with a slash", [&] { return refused(client->weather().fetch("a/b", 0, "en")); }},
        {"note with a space", [&] { return refused(client->notes().remove(pet, "note 1")); }},
        {"note with a dot", [&] { return refused(client->notes().remove(pet, "note.1")); }},
        {"work of 65 characters", [&] { return refused(client->plaza().work(QString(65, u'w'))); }},
        {"work with a colon", [&] { return refused(client->plaza().setLike("w:1", true)); }},
        {"work with a dot", [&] { return refused(client->plaza().report("w.1", "spam", "")); }},
        {"handle that is not a UUID", [&] { return refused(client->plaza().setBlock("author_12", true)); }},
        {"handle in braces",
         [&] { return refused(client->plaza().setBlock("{2b8e6f40-1a9c-4d3e-8b7f-5c0a9e2d4f11}", false)); }},
    };
    for (const auto& [name, call] : cases) {
        service().clearRequests();
        EXPECT_TRUE(call()) << name;
        EXPECT_TRUE(service().requests().isEmpty()) << name;
    }
    EXPECT_FALSE(refused(client->plaza().work(QString(64, u'w'))));
}

TEST_F(FeatureFailures, MomentOpenerNeedsALineInTheReply)
{
    const JSONValue moment = json(R"({"kind":"moment","id":"m1"})");
    for (const char* reply : {R"({"opener":"   \n"})", R"({})", R"({"opener":3})"}) {
        service().route("POST", "/api/companions/{id}/chat/topics", Answer::json(200, reply));
        EXPECT_TRUE(refused(client->chat().momentOpener(pet, moment))) << reply;
    }
    service().route("POST", "/api/companions/{id}/chat/topics", Answer::json(200, R"({"opener":"  hello  "})"));
    EXPECT_EQ(run(client->chat().momentOpener(pet, moment)).value, QStringLiteral("  hello  "));
}

TEST_F(FeatureFailures, GreetingMadeHereIsNotPostedAndGetsAnIdentifier)
{
    auto outcome =
        run(client->greeting().post(pet, NativeGreeting{QStringLiteral("Hello!"), std::nullopt, std::nullopt}));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->messageId, QStringLiteral("firstgreeting:pet_mochi"));
    EXPECT_EQ(outcome.value->say, QStringLiteral("Hello!"));
    outcome =
        run(client->greeting().post(pet, NativeGreeting{QStringLiteral("Hello!"), std::nullopt, QStringLiteral("m7")}));
    EXPECT_EQ(outcome.value->messageId, QStringLiteral("m7"));
    EXPECT_TRUE(service().requests().isEmpty());

    // A posted greeting whose reply has no identifier gets the default one; its receipt is dropped.
    service().route("POST", "/api/companions/{id}/greeting", Answer::json(200, R"({"say":"Hi","receipt":"r2"})"));
    outcome = run(client->greeting().post(pet, NativeGreeting{std::nullopt, QStringLiteral("r1"), std::nullopt}));
    ASSERT_TRUE(outcome.value);
    EXPECT_EQ(outcome.value->messageId, QStringLiteral("firstgreeting:pet_mochi"));
    EXPECT_FALSE(outcome.value->receipt);

    service().route("GET", "/api/companions/{id}/greeting", Answer::json(200, "{}"));
    const auto empty = run(client->greeting().fetch(pet));
    ASSERT_TRUE(empty.value);
    EXPECT_FALSE(empty.value->say || empty.value->receipt || empty.value->messageId);
}

TEST_F(FeatureFailures, GreetingOffsetIsWholeMinutesEastOfUTC)
{
    const QList<std::pair<const char*, QString>> zones{{"XST5", "-300"}, {"XST-5:30", "330"}, {"XST0:45", "-45"}};
    for (const auto& [zone, minutes] : zones) {
        const ZoneScope scope(zone);
        service().clearRequests();
        ASSERT_FALSE(run(client->greeting().fetch(pet)).error);
        EXPECT_EQ(onlyRequest().queryValue("tz"), minutes) << zone;
    }
}

TEST_F(FeatureFailures, WeatherAnswerIsCheckedAndMerged)
{
    const auto card = [](const QString& unit, int hours) {
        QStringList list;
        for (int i = 0; i < hours; ++i)
            list.append(QStringLiteral(R"({"hour":%1,"condition":"sunny","night":false,"temp":20})").arg(i % 24));
        return QStringLiteral(
                   R"({"place":"Oslo","date":"2025-03-14","days_ahead":0,"unit":"%1","high":3,"low":-2,"condition":"snow","night":false,"hours":[%2]})")
            .arg(unit, list.join(u','));
    };
    const auto days = [](int count) {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QStringLiteral(R"({"date":"2025-03-%1","condition":"snow","high":1,"low":-3})").arg(15 + i));
        return QStringLiteral("[%1]").arg(list.join(u','));
    };
    struct Case {
        QString answer;
        bool fails;
    };
    const QList<Case> cases{
        {QStringLiteral(R"({"card":%1})").arg(card("F", 24)), false},
        {QStringLiteral(R"({"card":%1})").arg(card("F", 25)), true},
        {QStringLiteral(R"({"card":%1})").arg(card("c", 1)), true},
        {QStringLiteral(R"({"card":%1,"days":%2})").arg(card("C", 1), days(7)), false},
        {QStringLiteral(R"({"card":%1,"days":%2})").arg(card("C", 1), days(8)), true},
        {QStringLiteral(R"({"card":%1,"hours":[%2]})")
             .arg(card("C", 1), QStringList(25, R"({"time":"t","temp":1,"condition":"c","night":true})").join(u',')),
         true},
    };
    for (const Case& entry : cases) {
        service().route("GET", "/api/companions/{id}/weather", Answer::json(200, entry.answer.toUtf8()));
        const auto outcome = run(client->weather().fetch(pet, 60, "en"));
        if (entry.fails) {
            EXPECT_TRUE(isPalvineError(outcome.error, PalvineError::Kind::invalidResponse))
                << entry.answer.left(80).toStdString();
        } else {
            EXPECT_FALSE(outcome.error) << describe(outcome.error);
        }
    }

    // Forecast members inside the card are not the forecast.
    QString inside = card("C", 1);
    inside.insert(inside.size() - 1, QStringLiteral(R"(,"line":"inside")"));
    service().route("GET", "/api/companions/{id}/weather",
                    Answer::json(200, QStringLiteral(R"({"card":%1,"line":"outside"})").arg(inside).toUtf8()));
    auto outcome = run(client->weather().fetch(pet, 60, "en"));
    ASSERT_TRUE(outcome.value && *outcome.value);
    EXPECT_EQ((*outcome.value)->forecast->line, QStringLiteral("outside"));
    EXPECT_FALSE((*outcome.value)->forecast->days);

    for (const char* none : {R"({"line":"no card"})", R"({"card":null})", "[]"}) {
        service().route("GET", "/api/companions/{id}/weather", Answer::json(200, none));
        outcome = run(client->weather().fetch(pet, 60, "en"));
        EXPECT_FALSE(outcome.error) << none;
        EXPECT_TRUE(outcome.value && !*outcome.value) << none;
    }
}

TEST_F(FeatureFailures, WeatherForAnEarlierSignInIsDropped)
{
    service().route("GET", "/api/companions/{id}/weather",
                    Answer::json(200, R"({"card":null})").after(std::chrono::milliseconds(300)));
    auto pending = start(client->weather().fetch(pet, 0, "en"));
    ASSERT_TRUE(service().waitForRequests(1));
    setToken(QStringLiteral("token-2"));
    ASSERT_TRUE(spinUntil([&] { return pending->finished; }));
    EXPECT_TRUE(pending->errorAs<CancellationError>());
}

TEST_F(FeatureFailures, ClosedPlazaBrowsesAsNothing)
{
    service().route("GET", "/api/explore", Answer::json(404, R"({"error":"plaza_closed"})"));
    const auto closed = run(client->plaza().shelf("all", "new", 0));
    ASSERT_FALSE(closed.error) << describe(closed.error);
    EXPECT_FALSE(*closed.value);

    struct Case {
        int status;
        QByteArray body;
    };
    for (const Case& entry : QList<Case>{{404, R"({"error":"not_found"})"},
                                         {404, "plaza_closed"},
                                         {404, ""},
                                         {404, R"(["plaza_closed"])"},
                                         {500, R"({"error":"plaza_closed"})"}}) {
        service().route("GET", "/api/explore", Answer::bytes(entry.status, entry.body, "application/json"));
        const auto error = palvineError(run(client->plaza().shelf("all", "new", 0)).error);
        ASSERT_TRUE(error) << entry.body.toStdString();
        EXPECT_EQ(error->status(), entry.status);
        EXPECT_EQ(error->body(), QString::fromUtf8(entry.body));
    }
}

TEST_F(FeatureFailures, PlazaRepliesThatDoNotFit)
{
    const QString handle = QStringLiteral("2b8e6f40-1a9c-4d3e-8b7f-5c0a9e2d4f11");
    service().route("POST", "/api/plaza/blocks", Answer::json(200, R"({"ok":false})"));
    EXPECT_TRUE(refused(client->plaza().setBlock(handle, true)));
    service().route("POST", "/api/plaza/blocks", Answer::json(200, "{}"));
    auto error = failure(client->plaza().setBlock(handle, true));
    EXPECT_TRUE(error && !palvineError(error)) << describe(error);

    service().route("POST", "/api/explore/{id}/report", Answer::bytes(200, "thanks", "text/plain"));
    error = failure(client->plaza().report("w1", "spam", ""));
    EXPECT_TRUE(error && !palvineError(error)) << describe(error);

    service().route("GET", "/api/plaza/blocks", Answer::json(200, R"({"items":[],"next":null})"));
    EXPECT_EQ(run(client->plaza().blockedAuthors()).value->size(), 0);
    service().route("GET", "/api/plaza/blocks", Answer::json(200, "{}"));
    error = failure(client->plaza().blockedAuthors());
    EXPECT_TRUE(error && !palvineError(error)) << describe(error);
}

TEST_F(FeatureFailures, NoteChangesAreAnnouncedOnceAfterTheReply)
{
    QObject context;
    QList<QVariantMap> posted;
    NotificationCenter::shared().observe(QStringLiteral("palvine.reminder.changed"), &context,
                                         [&posted](const QVariantMap& payload) { posted.append(payload); });

    ASSERT_FALSE(run(client->notes().create(pet, "Buy oat milk", "en", 60)).error);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted[0].value("object").toString(), pet);
    ASSERT_FALSE(run(client->notes().update(pet, "note_a3", json(R"({"status":"done"})"))).error);
    ASSERT_FALSE(run(client->notes().remove(pet, "note_a3")).error);
    EXPECT_EQ(posted.size(), 3);

    service().route("POST", "/api/native/v1/companions/{id}/life/notes", Answer::json(200, R"({"ok":true})"));
    const auto error = failure(client->notes().create(pet, "x", "en", 0));
    EXPECT_TRUE(error && !palvineError(error)) << describe(error);
    service().route("DELETE", "/api/native/v1/companions/{id}/life/notes/{note}", Answer::json(404, "{}"));
    EXPECT_EQ(palvineError(failure(client->notes().remove(pet, "note_a3")))->status(), 404);
    EXPECT_EQ(posted.size(), 3);
}

TEST_F(FeatureFailures, RefusedTaskRemovalSucceedsWhenTheTaskHasEnded)
{
    const auto event = [](const char* task) {
        return QByteArray(R"({"event":{"id":"task-t1","kind":"task","unread":false,"status":"done"},"task":)") + task +
               "}";
    };
    const QByteArray taskWith =
        R"({"id":"t1","tool":"reminder","text":"Call","due_at":"2025-03-17T09:00:00Z","status":"%1"})";
    struct Case {
        QByteArray eventBody;
        bool succeeds;
    };
    const QList<Case> cases{{event(QByteArray(taskWith).replace("%1", "canceled")), true},
                            {event(QByteArray(taskWith).replace("%1", "completed")), true},
                            {event(QByteArray(taskWith).replace("%1", "open")), false},
                            {event("null"), false}};
    service().route("DELETE", "/api/companions/{id}/tasks/{task}", Answer::json(409, R"({"error":"busy"})"));
    for (const Case& entry : cases) {
        service().clearRequests();
        service().route("GET", "/api/native/v1/companions/{id}/events/{event}", Answer::json(200, entry.eventBody));
        const auto outcome = run(client->tasks().removeAcceptingEnded(pet, "t1"));
        ASSERT_EQ(service().requests().size(), 2);
        const auto read = service().requests()[1];
        EXPECT_EQ(read.path, "/api/native/v1/companions/pet_mochi/events/task-t1");
        EXPECT_EQ(read.queryValue("history"), QStringLiteral("1"));
        if (entry.succeeds) {
            EXPECT_FALSE(outcome.error) << describe(outcome.error);
        } else {
            const auto error = palvineError(outcome.error);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->status(), 409);
            EXPECT_EQ(error->body(), QString());
        }
    }

    service().clearRequests();
    service().route("DELETE", "/api/companions/{id}/tasks/{task}", Answer::json(404, R"({"error":"gone"})"));
    EXPECT_EQ(palvineError(failure(client->tasks().removeAcceptingEnded(pet, "t1")))->status(), 404);
    EXPECT_EQ(service().requests().size(), 1);
}
