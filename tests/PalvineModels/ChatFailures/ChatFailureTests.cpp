#include "PalvineModels/ChatFailures/NativeChatFailure.h"
#include "PalvineModels/ChatFailures/NativeFailedChatTurn.h"
#include "PalvineModels/ChatFailures/NativeReplyPacing.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace palvine;

namespace {

std::exception_ptr serverError(qint64 status, const char* body)
{
    return std::make_exception_ptr(PalvineError::server(status, QString::fromUtf8(body)));
}

} // namespace

TEST(NativeChatFailure, ClassifiesServerBodies)
{
    struct Case {
        const char* body;
        qint64 status;
        std::optional<const char*> held;
    };
    const Case cases[] = {
        {R"({"error":"daily_limit"})", 429, "daily_limit"},
        {R"({"error":{"code":"paused","message":"later"}})", 403, "paused"},
        {R"({"error":"paused"})", 200, "paused"},
        {R"({"error":"paused"})", 500, "paused"},
        {R"({"error":"Paused"})", 403, std::nullopt},
        {R"({"code":"paused"})", 403, std::nullopt},
        {R"({"error":""})", 403, std::nullopt},
        {R"({"error":{"code":7}})", 403, std::nullopt},
        {R"({"error":"","code":"paused"})", 403, std::nullopt},
        {R"(["paused"])", 403, std::nullopt},
        {"not json", 403, std::nullopt},
        {"", 500, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto failure = NativeChatFailure::classify(serverError(c.status, c.body));
        const auto expected =
            c.held ? NativeChatFailure::held(QString::fromUtf8(*c.held)) : NativeChatFailure::unsent();
        EXPECT_EQ(failure, expected) << c.body;
    }
}

TEST(NativeChatFailure, OtherErrorsAreUnsent)
{
    EXPECT_EQ(NativeChatFailure::classify(std::make_exception_ptr(PalvineError::unauthenticated())),
              NativeChatFailure::unsent());
    EXPECT_EQ(NativeChatFailure::classify(std::make_exception_ptr(std::runtime_error("stream"))),
              NativeChatFailure::unsent());
    EXPECT_EQ(NativeChatFailure::classify(nullptr), NativeChatFailure::unsent());
}

TEST(NativeChatFailure, NotesFollowTheReason)
{
    EXPECT_EQ(NativeChatFailure::held("daily_limit").noteKey(), "shell.parity_chat_daily");
    EXPECT_EQ(NativeChatFailure::held("paused").noteKey(), "shell.parity_chat_held");
    EXPECT_EQ(NativeChatFailure::unsent().noteKey(), "shell.parity_chat_unsent");
    for (const QString& language : NativeCopy::supportedLanguages()) {
        for (const auto& failure :
             {NativeChatFailure::held("daily_limit"), NativeChatFailure::held("paused"), NativeChatFailure::unsent()})
            EXPECT_TRUE(NativeCopy::contains(failure.noteKey(), language)) << failure.noteKey().toStdString();
    }
    EXPECT_EQ(NativeChatFailure::unsent().note(), NativeCopy::text("shell.parity_chat_unsent", NativeCopy::locale()));
}

TEST(NativeFailedChatTurn, TakesTheRequestsIdentifierOrAFreshOne)
{
    const QUuid requestID = QUuid::createUuid();
    const NativeAgentTurnRequest request(requestID, "hi", false, JSONValue(), std::nullopt, false, AgentTurnOptions{});
    const NativeFailedChatTurn withRequest("hi", std::nullopt, NativeChatFailure::unsent(), request);
    EXPECT_EQ(withRequest.id, requestID);

    const NativeFailedChatTurn first("hi", NativeChatPhoto{"k", "r"}, NativeChatFailure::unsent(), std::nullopt);
    const NativeFailedChatTurn second("hi", std::nullopt, NativeChatFailure::unsent(), std::nullopt);
    EXPECT_FALSE(first.id.isNull());
    EXPECT_NE(first.id, second.id);
}

TEST(NativeReplyPacing, CutsAtTheFirstTwoSentenceEnds)
{
    struct Case {
        QString reply;
        QStringList bubbles;
    };
    const Case cases[] = {
        {"", {}},
        {"  \n \n ", {}},
        {"Hello there", {"Hello there"}},
        {"Hi. How are you? I missed you! See you.", {"Hi. ", "How are you? ", "I missed you! See you."}},
        {"Version 2.5 is out. Yay", {"Version 2.5 is out. ", "Yay"}},
        {"Wait...what", {"Wait...", "what"}},
        {QString::fromUtf16(u"He said \u201Cgo.\u201D Then left."),
         {QString::fromUtf16(u"He said \u201Cgo.\u201D "), "Then left."}},
        {"Hm?! ok", {"Hm?! ", "ok"}},
        {".net is fine", {".", "net is fine"}},
        {"\n\nHello. World", {"\n\nHello. ", "World"}},
        {"Line one\nLine two", {"Line one\n", "Line two"}},
        {"Line one\r\nLine two", {"Line one\r\nLine two"}},
        {"Done.", {"Done."}},
        {"Ends here.   ", {"Ends here.   "}},
        {QString::fromUtf16(u"\u4F60\u597D\u3002\u518D\u89C1\uFF01\u665A\u5B89"),
         {QString::fromUtf16(u"\u4F60\u597D\u3002"), QString::fromUtf16(u"\u518D\u89C1\uFF01"),
          QString::fromUtf16(u"\u665A\u5B89")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeReplyPacing(c.reply).bubbles, c.bubbles) << c.reply.toStdString();
}

TEST(NativeReplyPacing, DelayGrowsWithCharactersUpToALimit)
{
    EXPECT_DOUBLE_EQ(NativeReplyPacing::delay(""), 0.4);
    EXPECT_DOUBLE_EQ(NativeReplyPacing::delay("abcdefghij"), 0.8);
    EXPECT_DOUBLE_EQ(NativeReplyPacing::delay(QString(30, u'x')), 1.6);
    EXPECT_DOUBLE_EQ(NativeReplyPacing::delay(QString(5000, u'x')), 1.6);
    // A flag emoji is one character of four UTF-16 units.
    EXPECT_DOUBLE_EQ(NativeReplyPacing::delay(QString::fromUtf16(u"\U0001F1EB\U0001F1F7")), 0.44);
}
