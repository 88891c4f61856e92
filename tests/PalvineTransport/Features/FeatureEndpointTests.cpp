#include "PalvineTransport/Transport/Endpoints/BedtimeEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/GreetingEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/NoteEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/PlazaEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/TaskEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/WeatherEndpoints.h"
#include "tests/PalvineTransport/Features/FeaturesFixture.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <functional>

using namespace palvine;
using namespace palvine::test;

namespace {

const QString pet = QStringLiteral("pet_mochi");
const QString storyID = QStringLiteral("bedtime:4b1f7c0e9a2d6b3c8e5f1a7d2c9b4e6f0a3d8c1b7e2f5a9c6d0b3e8f1a4c7d2e");
const QString author = QStringLiteral("2B8E6F40-1A9C-4D3E-8B7F-5C0A9E2D4F11");

CompanionMemory memoryWith(std::optional<bool> pinned, std::optional<JSONValue> evidence)
{
    CompanionMemory memory;
    memory.id = QStringLiteral("mem_1");
    memory.pinned = pinned;
    memory.evidence = std::move(evidence);
    return memory;
}

JSONValue evidence(const char* json)
{
    return JSONValue::decode(QByteArray(json));
}

} // namespace

class FeatureEndpoints : public FeaturesFixture {
protected:
    // Runs the call and answers what is wrong with its result: empty when it is as expected.
    template <typename T> std::string expect(QCoro::Task<T> task, std::function<bool(const T&)> check)
    {
        const auto outcome = run(std::move(task));
        if (outcome.error)
            return "failed: " + describe(outcome.error);
        return check(*outcome.value) ? std::string() : std::string("unexpected result");
    }
    std::string expectDone(QCoro::Task<void> task)
    {
        const auto outcome = run(std::move(task));
        return outcome.error ? "failed: " + describe(outcome.error) : std::string();
    }
};

TEST_F(FeatureEndpoints, EachRequestAndItsDecodedAnswer)
{
    const QString locale = NativeCopy::locale();
    const JSONValue moment = evidence(R"({"kind":"moment","id":"m_42","text":"the sea"})");
    NativeBedtimeRequest story;
    story.topic = NativeBedtimeTopic::trip;
    story.tz = QStringLiteral("Europe/Lisbon");
    story.locale = QStringLiteral("en");
    story.idempotencyKey = QStringLiteral("c1f0e7d2-9a1b-4c3d-8e5f-6a7b8c9d0e1f");

    struct Case {
        const char* name;
        std::function<std::string()> call;
        QByteArray method;
        QByteArray path;
        QByteArray query; // decoded "name=value" pairs joined with "&"
        QByteArray body;  // compact JSON, or empty for none
    };
    const QList<Case> cases{
        {"regenerate with a version",
         [&] {
             return expect<ChatRegenerateResponse>(client->chat().regenerateReply(pet, "msg_1", 2), [](const auto& r) {
                 return r.versions.selected == 1 && r.messageId == "msg_8f2c41";
             });
         },
         "POST", "/api/companions/pet_mochi/chat/regenerate", "", R"({"message_id":"msg_1","version":2})"},
        {"regenerate without a version",
         [&] {
             return expect<ChatRegenerateResponse>(client->chat().regenerateReply(pet, "msg_1"),
                                                   [](const auto& r) { return r.versions.items.size() == 2; });
         },
         "POST", "/api/companions/pet_mochi/chat/regenerate", "", R"({"message_id":"msg_1"})"},
        {"pin",
         [&] {
             return expect<CompanionMemory>(client->chat().pinMemory(pet, "msg_1"),
                                            [](const auto& m) { return m.id == "mem_3b91d0" && m.pinned == true; });
         },
         "POST", "/api/companions/pet_mochi/memories/pin", "", R"({"message_id":"msg_1"})"},
        {"keep a pinned memory",
         [&] {
             return expect<CompanionMemory>(
                 client->chat().reviseMemory(pet, memoryWith(true, evidence(R"({"subject":"shared"})")), "new", true),
                 [](const auto& m) { return m.id == "mem_3b91d0"; });
         },
         "PATCH", "/api/companions/pet_mochi/memories/mem_1", "", R"({"keep":true})"},
        {"revise a pinned memory without confirming",
         [&] {
             return expect<CompanionMemory>(
                 client->chat().reviseMemory(pet, memoryWith(true, std::nullopt), "Tea, no sugar", false),
                 [](const auto&) { return true; });
         },
         "PATCH", "/api/companions/pet_mochi/memories/mem_1", "",
         R"({"confirm":false,"content":"Tea, no sugar","revision":0,"subject":"user"})"},
        {"revise with the evidence's subject and whole revision",
         [&] {
             return expect<CompanionMemory>(
                 client->chat().reviseMemory(pet, memoryWith(false, evidence(R"({"subject":"shared","revision":7.9})")),
                                             "x", true),
                 [](const auto&) { return true; });
         },
         "PATCH", "/api/companions/pet_mochi/memories/mem_1", "",
         R"({"confirm":true,"content":"x","revision":7,"subject":"shared"})"},
        {"revise with a revision given as text",
         [&] {
             return expect<CompanionMemory>(
                 client->chat().reviseMemory(
                     pet, memoryWith(std::nullopt, evidence(R"({"subject":null,"revision":"7"})")), "x", false),
                 [](const auto&) { return true; });
         },
         "PATCH", "/api/companions/pet_mochi/memories/mem_1", "",
         R"({"confirm":false,"content":"x","revision":0,"subject":"user"})"},
        {"reply length", [&] { return expectDone(client->chat().setReplyLength(pet, ChatReplyLength::normal)); },
         "PATCH", "/api/companions/pet_mochi/state", "", R"({"settings":{"reply_length":"normal"}})"},
        {"skip a topic sends no topic",
         [&] {
             return expect<ChatTopicsResponse>(
                 client->chat().topics(pet, ChatTopicAction::skip, QStringLiteral("topic_walk")),
                 [](const auto& r) { return r.topics.size() == 2 && r.topics[0].memoryId == "mem_77aa10"; });
         },
         "POST", "/api/companions/pet_mochi/chat/topics", "", R"({"action":"skip"})"},
        {"pick a topic",
         [&] {
             return expect<ChatTopicsResponse>(
                 client->chat().topics(pet, ChatTopicAction::pick, QStringLiteral("topic_walk")),
                 [](const auto& r) { return !r.message; });
         },
         "POST", "/api/companions/pet_mochi/chat/topics", "", R"({"action":"pick","topic_id":"topic_walk"})"},
        {"moment opener",
         [&] {
             return expect<QString>(client->chat().momentOpener(pet, moment),
                                    [](const QString& s) { return s.startsWith("I keep thinking"); });
         },
         "POST", "/api/companions/pet_mochi/chat/topics", "locale=" + locale.toUtf8(),
         R"({"action":"open","quote":{"id":"m_42","kind":"moment","text":"the sea"}})"},
        {"start a call without a mode",
         [&] {
             return expect<ChatCallStart>(client->chat().startCall(pet),
                                          [](const auto& c) { return c.callId == "call_5d02e7" && c.mode == "voice"; });
         },
         "POST", "/api/companions/pet_mochi/chat/call", "", R"({"action":"start"})"},
        {"end a call",
         [&] {
             return expect<ChatCallEnd>(client->chat().endCall(pet, "call_5d02e7"),
                                        [](const auto& e) { return e.messages.size() == 1; });
         },
         "POST", "/api/companions/pet_mochi/chat/call", "", R"({"action":"end","call_id":"call_5d02e7"})"},
        {"report without a note", [&] { return expectDone(client->chat().reportMessage(pet, "msg_1", "harmful", "")); },
         "POST", "/api/native/v1/companions/pet_mochi/messages/msg_1/report", "", R"({"reason":"harmful"})"},
        {"report with a long note",
         [&] { return expectDone(client->chat().reportMessage(pet, "msg_1", "", QString(600, u'n'))); }, "POST",
         "/api/native/v1/companions/pet_mochi/messages/msg_1/report", "",
         "{\"note\":\"" + QByteArray(500, 'n') + "\",\"reason\":\"\"}"},
        {"clear feedback",
         [&] {
             return expect<std::optional<ChatFeedbackMark>>(client->chat().sendFeedback(pet, "msg_1", std::nullopt),
                                                            [](const auto& m) { return !m; });
         },
         "PUT", "/api/companions/pet_mochi/chat/feedback", "", R"({"message_id":"msg_1","value":null})"},
        {"give feedback",
         [&] {
             return expect<std::optional<ChatFeedbackMark>>(
                 client->chat().sendFeedback(pet, "msg_1", ChatFeedbackMark{"like", QStringLiteral("funny")}),
                 [](const auto& m) { return m == ChatFeedbackMark{"like", QStringLiteral("funny")}; });
         },
         "PUT", "/api/companions/pet_mochi/chat/feedback", "",
         R"({"message_id":"msg_1","reason":"funny","value":"like"})"},
        {"read the greeting",
         [&] {
             return expect<NativeGreeting>(client->greeting().fetch(pet),
                                           [](const auto& g) { return g.receipt == "rcpt_2f7d9a61" && !g.messageId; });
         },
         "GET", "/api/companions/pet_mochi/greeting", "first=1&locale=" + locale.toUtf8() + "&tz=*", ""},
        {"post a greeting with a receipt and a line",
         [&] {
             return expect<NativeGreeting>(
                 client->greeting().post(pet,
                                         NativeGreeting{QStringLiteral("Hi"), QStringLiteral("rcpt_1"), std::nullopt}),
                 [](const auto& g) { return !g.receipt && g.messageId == "msg_greet_01" && g.say; });
         },
         "POST", "/api/companions/pet_mochi/greeting", "locale=" + locale.toUtf8() + "&tz=*",
         R"({"receipt":"rcpt_1"})"},
        {"post a greeting without a line or receipt",
         [&] {
             return expect<NativeGreeting>(
                 client->greeting().post(pet, NativeGreeting{QString(), std::nullopt, std::nullopt}),
                 [](const auto&) { return true; });
         },
         "POST", "/api/companions/pet_mochi/greeting", "locale=" + locale.toUtf8() + "&tz=*", R"({"fallback":true})"},
        {"bedtime story",
         [&] {
             return expect<NativeBedtimeStory>(client->bedtime().createStory(pet, story), [](const auto& s) {
                 return s.durationSec == 184.5 && s.title == "The Lantern by the Pond";
             });
         },
         "POST", "/api/native/v1/companions/pet_mochi/bedtime/story", "",
         R"({"idempotencyKey":"c1f0e7d2-9a1b-4c3d-8e5f-6a7b8c9d0e1f","locale":"en","topic":"trip","tz":"Europe/Lisbon"})"},
        {"bedtime narration",
         [&] {
             return expect<QByteArray>(client->bedtime().audio(pet, storyID),
                                       [](const QByteArray& b) { return b.startsWith("RIFF"); });
         },
         "GET", "/api/native/v1/companions/pet_mochi/bedtime/" + storyID.toUtf8() + "/audio", "", ""},
        {"weather in US units",
         [&] {
             return expect<std::optional<ChatWeatherCard>>(
                 client->weather().fetch(pet, 120, "en", QLocale(QLocale::English, QLocale::UnitedStates)),
                 [](const auto& c) {
                     return c && c->place == "Lisbon" && c->forecast && c->forecast->days->size() == 2 &&
                            c->forecast->line;
                 });
         },
         "GET", "/api/companions/pet_mochi/weather", "hour12=true&locale=en&tz=120&unit=f", ""},
        {"weather in metric units on a 24-hour clock",
         [&] {
             return expect<std::optional<ChatWeatherCard>>(
                 client->weather().fetch(pet, -840, "fr", QLocale(QLocale::French, QLocale::France)),
                 [](const auto& c) { return bool(c); });
         },
         "GET", "/api/companions/pet_mochi/weather", "hour12=false&locale=fr&tz=-840&unit=c", ""},
        {"weather in the United Kingdom",
         [&] {
             return expect<std::optional<ChatWeatherCard>>(
                 client->weather().fetch(pet, 840, "en", QLocale(QLocale::English, QLocale::UnitedKingdom)),
                 [](const auto& c) { return bool(c); });
         },
         "GET", "/api/companions/pet_mochi/weather", "hour12=false&locale=en&tz=840&unit=c", ""},
        {"list notes",
         [&] {
             return expect<QList<NativeNotebookNote>>(
                 client->notes().list(pet), [](const auto& n) { return n.size() == 2 && n[0].taskId == "task_41"; });
         },
         "GET", "/api/native/v1/companions/pet_mochi/life/notes", "", ""},
        {"list notes by status",
         [&] {
             return expect<QList<NativeNotebookNote>>(client->notes().list(pet, std::nullopt, QStringLiteral("open")),
                                                      [](const auto&) { return true; });
         },
         "GET", "/api/native/v1/companions/pet_mochi/life/notes", "status=open", ""},
        {"create a note",
         [&] {
             return expect<NativeNotebookNote>(client->notes().create(pet, "Buy oat milk", "en", -300),
                                               [](const auto& n) { return n.id == "note_a3"; });
         },
         "POST", "/api/native/v1/companions/pet_mochi/life/notes", "",
         R"({"locale":"en","text":"Buy oat milk","tz_offset_minutes":-300})"},
        {"change a note",
         [&] {
             return expect<NativeNotebookNote>(
                 client->notes().update(pet, "note_a3", evidence(R"({"status":"done","dueAt":null})")),
                 [](const auto&) { return true; });
         },
         "PATCH", "/api/native/v1/companions/pet_mochi/life/notes/note_a3", "", R"({"dueAt":null,"status":"done"})"},
        {"delete a note", [&] { return expectDone(client->notes().remove(pet, "note_a3")); }, "DELETE",
         "/api/native/v1/companions/pet_mochi/life/notes/note_a3", "", ""},
        {"list tasks",
         [&] {
             return expect<QList<NativeReminder>>(
                 client->tasks().list(pet), [](const auto& t) { return t.size() == 1 && t[0].status == "scheduled"; });
         },
         "GET", "/api/companions/pet_mochi/tasks", "", ""},
        {"browse the plaza",
         [&] {
             return expect<std::optional<PlazaShelf>>(client->plaza().shelf("all", "new", 2), [](const auto& s) {
                 return s && s->items.size() == 2 && s->categories.size() == 3;
             });
         },
         "GET", "/api/explore", "category=all&page=2&sort=new", ""},
        {"one work",
         [&] {
             return expect<PlazaWork>(client->plaza().work("work_k3f9"),
                                      [](const auto& w) { return w.name == "Pudding" && w.likes == 128; });
         },
         "GET", "/api/explore/work_k3f9", "", ""},
        {"like",
         [&] {
             return expect<PlazaLike>(client->plaza().setLike("work_k3f9", true),
                                      [](const auto& l) { return l.liked && l.likes == 129; });
         },
         "PUT", "/api/explore/work_k3f9/like", "", ""},
        {"unlike",
         [&] {
             return expect<PlazaLike>(client->plaza().setLike("work_k3f9", false),
                                      [](const auto& l) { return !l.liked; });
         },
         "DELETE", "/api/explore/work_k3f9/like", "", ""},
        {"report a work with an emoji note",
         [&] { return expectDone(client->plaza().report("work_k3f9", "spam", QString::fromUtf8("🐱").repeated(501))); },
         "POST", "/api/explore/work_k3f9/report", "",
         "{\"note\":\"" + QString::fromUtf8("🐱").repeated(500).toUtf8() + "\",\"reason\":\"spam\"}"},
        {"blocked authors",
         [&] {
             return expect<QList<PlazaBlockedAuthor>>(client->plaza().blockedAuthors(),
                                                      [](const auto& a) { return a.size() == 1; });
         },
         "GET", "/api/plaza/blocks", "", ""},
        {"block", [&] { return expectDone(client->plaza().setBlock(author, true)); }, "POST", "/api/plaza/blocks", "",
         "{\"author_handle\":\"" + author.toUtf8() + "\"}"},
        {"unblock", [&] { return expectDone(client->plaza().setBlock(author.toLower(), false)); }, "DELETE",
         "/api/plaza/blocks", "", "{\"author_handle\":\"" + author.toLower().toUtf8() + "\"}"},
        {"share state",
         [&] {
             return expect<PlazaShare>(client->plaza().share("pet/mochi"),
                                       [](const auto& s) { return s.live && s.live->status == "published"; });
         },
         "GET", "/api/explore/share", "pet_id=pet/mochi", ""},
        {"publish without consent",
         [&] {
             return expect<PlazaShare>(client->plaza().publishShare(pet, false),
                                       [](const auto& s) { return s.consent; });
         },
         "POST", "/api/explore/share", "", R"({"pet_id":"pet_mochi"})"},
        {"publish with consent",
         [&] { return expect<PlazaShare>(client->plaza().publishShare(pet, true), [](const auto&) { return true; }); },
         "POST", "/api/explore/share", "", R"({"likeness_consent":true,"pet_id":"pet_mochi"})"},
        {"withdraw",
         [&] { return expect<PlazaShare>(client->plaza().withdrawShare(pet), [](const auto&) { return true; }); },
         "DELETE", "/api/explore/share", "pet_id=pet_mochi", ""},
    };

    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        service().clearRequests();
        EXPECT_EQ(entry.call(), "");
        const auto request = onlyRequest();
        EXPECT_EQ(request.method, entry.method);
        EXPECT_EQ(QByteArray::fromPercentEncoding(request.path), entry.path);
        QByteArrayList items;
        for (const auto& [name, value] : request.queryItems)
            items.append(name.toUtf8() + '=' + (entry.query.contains("tz=*") && name == "tz" ? "*" : value.toUtf8()));
        EXPECT_EQ(items.join('&'), entry.query);
        EXPECT_EQ(normalised(request.body), entry.body);
        EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer token-1"));
    }
}
