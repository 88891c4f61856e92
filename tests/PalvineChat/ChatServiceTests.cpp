#include "PalvineKit/Chat/NativeChatBFailure.h"
#include "tests/PalvineChat/ChatStateFixture.h"

using namespace palvine;
using namespace palvine::test;

namespace {

std::exception_ptr serverFailure(qint64 status, const QString& body)
{
    return std::make_exception_ptr(PalvineError::server(status, body));
}

} // namespace

TEST(NativeChatBFailure, ReadsTheServiceCodeAndItsTextKey)
{
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::optional<QString> code;
        const char* key;
        bool notFound;
    };
    const Case cases[] = {
        {"reply busy", serverFailure(409, R"({"error":"reply_busy"})"), QStringLiteral("reply_busy"), "chatb.replyBusy",
         false},
        {"versions full", serverFailure(409, R"({"error":"reply_versions_full"})"),
         QStringLiteral("reply_versions_full"), "chatb.maxVersions", false},
        {"pinned full", serverFailure(409, R"({"error":"memory_pinned_full"})"), QStringLiteral("memory_pinned_full"),
         "chatb.pinCap", false},
        {"memory changed with a space", serverFailure(409, R"({"error":"memory changed"})"),
         QStringLiteral("memory changed"), "chatb.memoryChanged", false},
        {"memory changed with an underscore", serverFailure(409, R"({"error":"memory_changed"})"),
         QStringLiteral("memory_changed"), "chatb.failed", false},
        {"numeric code", serverFailure(400, R"({"error":7})"), QString(), "chatb.failed", false},
        {"boolean code", serverFailure(400, R"({"error":true})"), QString(), "chatb.failed", false},
        {"null code", serverFailure(400, R"({"error":null})"), std::nullopt, "chatb.failed", false},
        {"no code", serverFailure(400, R"({"detail":"x"})"), std::nullopt, "chatb.failed", false},
        {"plain text", serverFailure(502, "Bad gateway"), std::nullopt, "chatb.failed", false},
        {"not found with a code", serverFailure(404, R"({"error":"reply_busy"})"), QStringLiteral("reply_busy"),
         "chatb.replyBusy", true},
        {"not found, plain", serverFailure(404, "gone"), std::nullopt, "chatb.failed", true},
        {"another kind of failure", std::make_exception_ptr(PalvineError::invalidResponse()), std::nullopt,
         "chatb.failed", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativeChatBFailure::codeOf(c.error), c.code) << c.name;
        EXPECT_EQ(NativeChatBFailure::textKeyFor(c.error), QLatin1String(c.key)) << c.name;
        EXPECT_EQ(NativeChatBFailure::isNotFound(c.error), c.notFound) << c.name;
    }
}

class ChatAdapter : public ChatStateFixture {};

TEST_F(ChatAdapter, SendsEachOperationAsTheServiceExpects)
{
    CompanionMemory pinned;
    pinned.id = QStringLiteral("mem_1");
    pinned.pinned = true;
    pinned.content = QStringLiteral("tea");
    CompanionMemory loose = pinned;
    loose.pinned = false;
    loose.evidence = JSONValue::decode(R"({"subject":"user","revision":3})");

    struct Case {
        const char* name;
        std::function<QCoro::Task<void>()> call;
        QByteArray method;
        QByteArray path;
        QByteArray body;
    };
    const auto done = [](auto task) -> QCoro::Task<void> { co_await std::move(task); };
    const Case cases[] = {
        {"new version", [&] { return done(adapter->regenerate("pet_mochi", "msg_1")); }, "POST",
         "/api/companions/pet_mochi/chat/regenerate", R"({"message_id":"msg_1"})"},
        {"select version 2", [&] { return done(adapter->selectVersion("pet_mochi", "msg_1", 2)); }, "POST",
         "/api/companions/pet_mochi/chat/regenerate", R"({"message_id":"msg_1","version":2})"},
        {"pin", [&] { return done(adapter->pin("pet_mochi", reply("msg_1"))); }, "POST",
         "/api/companions/pet_mochi/memories/pin", R"({"message_id":"msg_1"})"},
        {"confirm a pinned memory keeps it",
         [&] { return done(adapter->reviseMemory("pet_mochi", "new", pinned, true)); }, "PATCH",
         "/api/companions/pet_mochi/memories/mem_1", R"({"keep":true})"},
        {"confirm a loose memory revises it",
         [&] { return done(adapter->reviseMemory("pet_mochi", "new", loose, true)); }, "PATCH",
         "/api/companions/pet_mochi/memories/mem_1",
         R"({"confirm":true,"content":"new","revision":3,"subject":"user"})"},
        {"like with a negative reason drops it",
         [&] {
             return done(adapter->feedback("pet_mochi", "msg_1", QStringLiteral("like"), QStringLiteral("boring")));
         },
         "PUT", "/api/companions/pet_mochi/chat/feedback", R"({"message_id":"msg_1","value":"like"})"},
        {"dislike keeps its reason",
         [&] {
             return done(
                 adapter->feedback("pet_mochi", "msg_1", QStringLiteral("dislike"), QStringLiteral("too_long")));
         },
         "PUT", "/api/companions/pet_mochi/chat/feedback",
         R"({"message_id":"msg_1","reason":"too_long","value":"dislike"})"},
        {"clearing sends null and the reason as given",
         [&] { return done(adapter->feedback("pet_mochi", "msg_1", std::nullopt, QStringLiteral("fun"))); }, "PUT",
         "/api/companions/pet_mochi/chat/feedback", R"({"message_id":"msg_1","reason":"fun","value":null})"},
        {"short replies", [&] { return adapter->setReplyLength("pet_mochi", NativeReplyLength::short_); }, "PATCH",
         "/api/companions/pet_mochi/state", R"({"settings":{"reply_length":"short"}})"},
        {"pick a topic",
         [&] { return done(adapter->topics("pet_mochi", ChatTopicAction::pick, QStringLiteral("t1"))); }, "POST",
         "/api/companions/pet_mochi/chat/topics", R"({"action":"pick","topic_id":"t1"})"},
        {"start a call", [&] { return done(adapter->startCall("pet_mochi")); }, "POST",
         "/api/companions/pet_mochi/chat/call", R"({"action":"start"})"},
        {"start a bedtime call", [&] { return done(adapter->startCall("pet_mochi", QStringLiteral("bedtime"))); },
         "POST", "/api/companions/pet_mochi/chat/call", R"({"action":"start","mode":"bedtime"})"},
        {"end a call", [&] { return done(adapter->endCall("pet_mochi", "call_5d02e7")); }, "POST",
         "/api/companions/pet_mochi/chat/call", R"({"action":"end","call_id":"call_5d02e7"})"},
    };
    for (const Case& c : cases) {
        service().clearRequests();
        const auto outcome = run(c.call());
        EXPECT_FALSE(outcome.error) << c.name << ": " << describe(outcome.error);
        const auto requests = service().requests();
        ASSERT_EQ(requests.size(), 1) << c.name;
        EXPECT_EQ(requests.first().method, c.method) << c.name;
        EXPECT_EQ(requests.first().path, c.path) << c.name;
        EXPECT_EQ(compact(requests.first().body), compact(c.body)) << c.name;
    }
}

TEST_F(ChatAdapter, RefusesAnUnusableVersionOrIdentifierBeforeAnyRequest)
{
    for (const qint64 version : {qint64(3), qint64(-1)}) {
        const auto outcome = run(adapter->selectVersion("pet_mochi", "msg_1", version));
        EXPECT_TRUE(isPalvineError(outcome.error, PalvineError::Kind::invalidResponse)) << version;
    }
    EXPECT_TRUE(
        isPalvineError(run(adapter->deleteMemory("pet_mochi", "../m")).error, PalvineError::Kind::invalidResponse));
    EXPECT_TRUE(
        isPalvineError(run(adapter->pin("pet mochi", reply("msg_1"))).error, PalvineError::Kind::invalidResponse));
    EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(ChatAdapter, EndingACallAnswersTheMessagesItLeft)
{
    const auto outcome = run(adapter->endCall("pet_mochi", "call_5d02e7"));
    ASSERT_FALSE(outcome.error) << describe(outcome.error);
    ASSERT_EQ(outcome.value->size(), 1);
    EXPECT_EQ(outcome.value->first().id, QStringLiteral("msg_call_1"));
}
