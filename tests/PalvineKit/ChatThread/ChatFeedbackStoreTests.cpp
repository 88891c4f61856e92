#include "PalvineKit/ChatThread/NativeChatFeedbackStore.h"
#include "tests/PalvineKit/ChatThread/ChatServiceFixture.h"
#include "tests/support/CoroutineDriver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace palvine {
namespace {

using localservice::Answer;
using localservice::RecordedRequest;

const QString pet = QStringLiteral("pet_1");
const QString feedbackPath = QStringLiteral("/api/companions/{id}/chat/feedback");
const QString like = QStringLiteral("like");
const QString dislike = QStringLiteral("dislike");

ChatMessage reply(const QString& id, std::optional<ChatFeedbackMark> feedback = std::nullopt)
{
    ChatMessage message;
    message.id = id;
    message.role = QStringLiteral("pet");
    message.content = QStringLiteral("Hello there.");
    message.source = QStringLiteral("llm");
    message.feedback = std::move(feedback);
    return message;
}

std::optional<ChatFeedbackMark> mark(const QString& value, std::optional<QString> reason = std::nullopt)
{
    return ChatFeedbackMark{value, std::move(reason)};
}

class ChatFeedbackStoreTest : public test::ChatServiceFixture {
protected:
    NativeChatFeedbackStore store;

    void settleSends(const QString& id)
    {
        ASSERT_TRUE(test::spinUntil([&] { return !store.sending(id); }));
    }
    QList<QJsonObject> bodies()
    {
        QList<QJsonObject> sent;
        for (const RecordedRequest& request : requestsTo(QStringLiteral("/chat/feedback")))
            sent << QJsonDocument::fromJson(request.body).object();
        return sent;
    }
    // Fails every request whose "value" equals `failing` (JSON null for a cleared mark).
    void failWhenValue(const QJsonValue& failing)
    {
        local.service().route("PUT", feedbackPath, [failing](const RecordedRequest& request) {
            const QJsonValue value = QJsonDocument::fromJson(request.body).object().value(QStringLiteral("value"));
            if (value == failing)
                return Answer::json(500, R"({"error":"down"})");
            return Answer::json(200, R"({"feedback":null})");
        });
    }
};

TEST_F(ChatFeedbackStoreTest, SecondTapOnTheServicesMarkClearsItAndSendsNull)
{
    const ChatMessage liked = reply(QStringLiteral("r1"), mark(like));
    EXPECT_EQ(store.mark(liked), mark(like)) << "the message's own mark shows first";
    QSignalSpy marks(&store, &NativeChatFeedbackStore::marksChanged);
    store.rate(like, liked, pet, client.get());
    EXPECT_EQ(store.mark(liked), std::nullopt) << "cleared at once, no fallback to the message";
    EXPECT_EQ(marks.count(), 1);
    settleSends(liked.id);
    const auto sent = bodies();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], QJsonObject({{QStringLiteral("message_id"), QStringLiteral("r1")},
                                    {QStringLiteral("value"), QJsonValue::Null}}));
}

TEST_F(ChatFeedbackStoreTest, DislikesAskForReasonsAndReasonsToggle)
{
    const ChatMessage first = reply(QStringLiteral("r1"));
    const ChatMessage second = reply(QStringLiteral("r2"));
    struct Step {
        const char* what;
        std::function<void()> act;
        std::optional<ChatFeedbackMark> firstMark;
        std::optional<QString> asking;
    };
    const QList<Step> steps{
        {"dislike asks", [&] { store.rate(dislike, first, pet, client.get()); }, mark(dislike), first.id},
        {"a reason keeps asking", [&] { store.chooseReason(QStringLiteral("too_long"), first, pet, client.get()); },
         mark(dislike, QStringLiteral("too_long")), first.id},
        {"the same reason again clears it",
         [&] { store.chooseReason(QStringLiteral("too_long"), first, pet, client.get()); }, mark(dislike), first.id},
        {"a dislike elsewhere moves the question", [&] { store.rate(dislike, second, pet, client.get()); },
         mark(dislike), second.id},
        {"a like ends the question", [&] { store.rate(like, first, pet, client.get()); }, mark(like), std::nullopt},
        {"a reason on a like makes a dislike",
         [&] { store.chooseReason(QStringLiteral("repeat"), first, pet, client.get()); },
         mark(dislike, QStringLiteral("repeat")), std::nullopt},
        {"dislike on a dislike clears mark and reason", [&] { store.rate(dislike, first, pet, client.get()); },
         std::nullopt, std::nullopt},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(store.mark(first), step.firstMark) << step.what;
        EXPECT_EQ(store.asking(), step.asking) << step.what;
    }
    settleSends(first.id);
    settleSends(second.id);
    const auto sent = bodies();
    ASSERT_FALSE(sent.isEmpty());
    bool sawCleared = false;
    for (const QJsonObject& body : sent)
        if (body.value(QStringLiteral("value")) == dislike && !body.contains(QStringLiteral("reason")))
            sawCleared = true;
    EXPECT_TRUE(sawCleared) << "a dislike without a reason leaves the key out";
}

TEST_F(ChatFeedbackStoreTest, AFailedSendRestoresWhatWasShownUnlessTheUserChangedItSince)
{
    // The message came with a like; the user's dislike fails and the like comes back.
    failWhenValue(dislike);
    const ChatMessage liked = reply(QStringLiteral("r1"), mark(like));
    store.rate(dislike, liked, pet, client.get());
    EXPECT_EQ(store.mark(liked), mark(dislike));
    settleSends(liked.id);
    EXPECT_EQ(store.mark(liked), mark(like)) << "restored, although it first came with the message";

    // A failing dislike followed by a like: the like stays.
    const ChatMessage plain = reply(QStringLiteral("r2"));
    store.rate(dislike, plain, pet, client.get());
    store.rate(like, plain, pet, client.get());
    settleSends(plain.id);
    EXPECT_EQ(store.mark(plain), mark(like));
}

TEST_F(ChatFeedbackStoreTest, SendsForOneMessageGoOneAtATimeAndTheLatestWins)
{
    const ChatMessage message = reply(QStringLiteral("r1"));
    store.rate(like, message, pet, client.get());    // sent at once
    store.rate(like, message, pet, client.get());    // cleared: waits, then is replaced
    store.rate(dislike, message, pet, client.get()); // follows the first
    settleSends(message.id);
    const auto sent = bodies();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].value(QStringLiteral("value")), like);
    EXPECT_EQ(sent[1].value(QStringLiteral("value")), dislike) << "the service ends with the mark shown";
    EXPECT_EQ(store.mark(message), mark(dislike));
}

TEST_F(ChatFeedbackStoreTest, OnlyTheFailingSendOfTwoQuickTapsIsKeptBack)
{
    // Set then clear: the set fails, the clear succeeds; the entry (cleared) no longer equals the set.
    failWhenValue(like);
    const ChatMessage message = reply(QStringLiteral("r1"));
    store.rate(like, message, pet, client.get());
    store.rate(like, message, pet, client.get());
    settleSends(message.id);
    EXPECT_EQ(store.mark(message), std::nullopt);
    EXPECT_EQ(bodies().size(), 2);
}

TEST_F(ChatFeedbackStoreTest, RefusedIdentifiersAreTakenBackWithoutARequest)
{
    const ChatMessage odd = reply(QStringLiteral("bad id/../x"));
    store.rate(like, odd, pet, client.get());
    settleSends(odd.id);
    EXPECT_EQ(store.mark(odd), std::nullopt);
    EXPECT_TRUE(bodies().isEmpty());
}

} // namespace
} // namespace palvine
