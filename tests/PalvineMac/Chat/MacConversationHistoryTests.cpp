#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Chat/MacChatTurns.h"
#include "PalvineMac/Chat/MacConversationHistory.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ViewHarness.h"

#include <QJsonArray>
#include <QLabel>
#include <QScrollBar>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

QByteArray line(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The view harness's helpers, for a test whose fixture is the companion's.
struct Views : ViewHarness {
    using ViewHarness::find;
    using ViewHarness::save;
    using ViewHarness::settle;
    using ViewHarness::SetUp;
    using ViewHarness::show;
    using ViewHarness::TearDown;
    void TestBody() override {}
};

} // namespace

class ConversationHistory : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        views.SetUp();
        serveStateRevisions(7);
        serveDetailAtCurrentRevision();
        service().route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        playback = std::make_shared<FakeCompanionPlayback>();
    }

    void TearDown() override
    {
        history.reset();
        model.reset();
        views.TearDown();
        CompanionFixture::TearDown();
    }

    void open()
    {
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.playback = playback;
        options.defaults = defaults.get();
        model = std::make_unique<MacAppModel>(options);
        ASSERT_FALSE(run(model->restore()).error);
        history = std::make_unique<MacConversationHistory>(*model);
        Views::show(history.get(), QSize(420, 560));
    }

    QList<QWidget*> named(const char* name) const { return history->findChildren<QWidget*>(QString::fromLatin1(name)); }

    Views views;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<FakeCompanionPlayback> playback;
    std::unique_ptr<MacAppModel> model;
    std::unique_ptr<MacConversationHistory> history;
};

TEST_F(ConversationHistory, WhileAReplyStreamsThePendingLineAndTheFirstPieceShow)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/turns"),
                    Answer::ndjson({line({{"type", "say_open"}}), line({{"type", "say_delta"}, {"text", "I found "}}),
                                    line({{"type", "say_delta"}, {"text", "a sunny spot. "}}),
                                    line({{"type", "say_delta"}, {"text", "Come and see! It is warm."}})},
                                   std::chrono::milliseconds(300)));
    open();
    auto sending = start(model->sendChatTurn(QStringLiteral("Where are you?")));
    ASSERT_TRUE(spinUntil([&] { return !named("conversation.streaming").isEmpty(); }));
    QWidget* bubble = named("conversation.streaming").first();
    ASSERT_TRUE(spinUntil([&] { return model->streamingReply().contains(QStringLiteral("Come")); }));
    Views::settle();
    EXPECT_EQ(named("conversation.pending").size(), 1);
    ASSERT_EQ(named("conversation.streaming").size(), 1) << "a paced reply shows its first piece while it streams";
    EXPECT_EQ(named("conversation.streaming").first(), bubble) << "a delta rebuilt the history";
    EXPECT_EQ(bubble->findChild<QLabel*>()->text(), QStringLiteral("I found a sunny spot."));
    Views::save(history.get(), QStringLiteral("conversation-streaming"));
    model->stopReply();
    ASSERT_TRUE(spinUntil([&] { return sending->finished; }));
}

TEST_F(ConversationHistory, AFailedTurnOffersItsRetry)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/turns"),
                    Answer::json(500, R"({"error":"boom"})"));
    open();
    auto failing = start(model->sendChatTurn(QStringLiteral("Are you there?")));
    ASSERT_TRUE(spinUntil([&] { return failing->finished; }));
    Views::settle();
    ASSERT_EQ(named("conversation.failedTurn").size(), 1);
    Views::save(history.get(), QStringLiteral("conversation-failed"));

    service().clearRequests();
    auto* retry = Views::find<NativeButton>(history.get(), QStringLiteral("conversation.retry"));
    ASSERT_NE(retry, nullptr);
    retry->click();
    // Other requests (the failed turn's latency report) may come first.
    EXPECT_TRUE(spinUntil([&] {
        const auto requests = service().requests();
        return std::any_of(requests.cbegin(), requests.cend(),
                           [](const auto& request) { return request.path.endsWith("/turns"); });
    })) << "the retry sent no turn";
}

TEST_F(ConversationHistory, AnEmptyThreadAndASearchWithoutMatchesSaySo)
{
    service().route("GET", QStringLiteral("/api/companions/{id}/chat"), Answer::json(200, R"({"messages":[]})"));
    open();
    ASSERT_TRUE(model->messages().isEmpty());
    auto* empty = Views::find<QLabel>(history.get(), QStringLiteral("conversation.empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text(), NativeCopy::text("shell.get_to_know_each_other_one_line_at_a_time", NativeCopy::locale()));
    Views::save(history.get(), QStringLiteral("conversation-empty"));
}

TEST_F(ConversationHistory, SearchingKeepsOnlyMatchingMessages)
{
    open();
    ASSERT_FALSE(model->messages().isEmpty());
    const qsizetype all = named("conversation.message").size();
    history->setSearch(QStringLiteral("zzz-nothing"));
    EXPECT_EQ(named("conversation.message").size(), 0);
    auto* placeholder = Views::find<QLabel>(history.get(), QStringLiteral("conversation.placeholder"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->text(), NativeCopy::text("mac.room.noMatchingMessages", NativeCopy::locale()));
    history->setSearch(QString());
    EXPECT_EQ(named("conversation.message").size(), all);
}

TEST_F(ConversationHistory, OnlyTheNewestRatedReplyCarriesTheFeedbackRowOnceItIsRevealed)
{
    open();
    EXPECT_EQ(history->feedbackRow(), nullptr) << "the fixture's replies cannot be rated";
    auto sending = start(model->sendChatTurn(QStringLiteral("Hello there")));
    ASSERT_TRUE(spinUntil([&] { return model->sending(); }));
    Views::settle();
    EXPECT_EQ(history->feedbackRow(), nullptr) << "no row while a turn is being sent";
    ASSERT_TRUE(spinUntil([&] { return sending->finished; }, 10000));
    ASSERT_TRUE(spinUntil([&] { return history->feedbackRow() != nullptr; }, 10000))
        << "the reply, once revealed, carries the row";
    const ChatMessage& reply = model->messages().last();
    EXPECT_TRUE(reply.isRateable());
    EXPECT_FALSE(history->feedbackRow()->controlsShown()) << "the controls wait for the pointer";

    QWidget* bubble = named("conversation.message").last();
    QEvent enter(QEvent::HoverEnter);
    QCoreApplication::sendEvent(bubble, &enter);
    EXPECT_TRUE(history->feedbackRow()->controlsShown());
    Views::save(history.get(), QStringLiteral("conversation-feedback"));

    history->setSearch(QStringLiteral(" "));
    EXPECT_EQ(history->feedbackRow(), nullptr) << "a search hides the row";
}

TEST_F(ConversationHistory, ALongConversationBuildsItsNewestRowsAndEarlierOnesAsTheReaderScrollsUp)
{
    QJsonArray messages;
    for (int i = 0; i < 150; ++i)
        messages.append(QJsonObject{{"id", QStringLiteral("msg_%1").arg(i, 3, 10, QLatin1Char('0'))},
                                    {"role", i % 2 == 0 ? "user" : "assistant"},
                                    {"content", QStringLiteral("Line %1").arg(i)},
                                    {"created_at", "2024-05-01T07:58:12Z"}});
    service().route("GET", QStringLiteral("/api/companions/{id}/chat"),
                    Answer::json(200, QJsonValue(QJsonObject{{"messages", messages}})));
    open();
    Views::settle();
    const auto texts = [&] {
        QStringList shown;
        for (QWidget* row : named("conversation.message"))
            shown.append(row->findChild<QLabel*>()->text());
        return shown;
    };
    const QStringList newest = texts();
    ASSERT_LT(newest.size(), 150) << "every row was built at once";
    EXPECT_EQ(newest.last(), QStringLiteral("Line 149"));
    QScrollBar* bar = history->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum()) << "the history follows the end";

    // The reader reaches the top: the page before is built above, and the same row stays in view.
    QWidget* top = named("conversation.message").first();
    bar->setValue(bar->minimum());
    ASSERT_TRUE(spinUntil([&] { return texts().size() > newest.size(); }));
    Views::settle();
    const QStringList more = texts();
    EXPECT_EQ(more.mid(more.size() - newest.size()), newest);
    const qsizetype kept = more.indexOf(newest.first());
    QWidget* same = named("conversation.message").at(kept);
    EXPECT_NE(same, top) << "the rows were rebuilt";
    EXPECT_NEAR(same->mapTo(history->viewport(), QPoint()).y(), 0, 40) << "the reader lost their place";
    Views::save(history.get(), QStringLiteral("conversation-earlier-page"));

    bar->setValue(bar->minimum());
    ASSERT_TRUE(spinUntil([&] { return texts().size() == 150; })) << "the first messages never showed";
    EXPECT_EQ(texts().first(), QStringLiteral("Line 0"));
}
