#include "PalvineKit/ChatCards/ChatReplyReportSheet.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "Platform/Async/ManualClock.h"
#include "tests/PalvineKit/ChatThread/ChatServiceFixture.h"
#include "tests/support/CoroutineDriver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>

namespace palvine {
namespace {

using localservice::Answer;

const QString reportPath = QStringLiteral("/api/native/v1/companions/{id}/messages/{message}/report");

class ChatReplyReportSheetTest : public test::ChatServiceFixture {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    int dismissed = 0;

    std::unique_ptr<ChatReplyReportSheet> sheet(const QString& messageID = QStringLiteral("m1"))
    {
        auto view = std::make_unique<ChatReplyReportSheet>(
            client.get(), ChatReplyReport{QStringLiteral("pet_1"), messageID}, [this] { ++dismissed; }, clock);
        show(view.get(), QSize(480, 640));
        return view;
    }
    QList<QJsonObject> bodies()
    {
        QList<QJsonObject> sent;
        for (const auto& request : requestsTo(QStringLiteral("/report")))
            sent << QJsonDocument::fromJson(request.body).object();
        return sent;
    }
};

TEST_F(ChatReplyReportSheetTest, SendsTheReasonAndATrimmedNoteThenThanksAndCloses)
{
    auto view = sheet();
    EXPECT_FALSE(view->submitButton()->isEnabled()) << "no reason, no sending";
    view->submit();
    click(find(view.get(), QStringLiteral("chatreport.reason.misleading")));
    EXPECT_TRUE(view->submitButton()->isEnabled());
    view->note()->setPlainText(QString(800, QLatin1Char('x')));
    EXPECT_EQ(view->note()->toPlainText().size(), ChatReplyReportSheet::longestNote);
    view->note()->setPlainText(QStringLiteral("  wrong date \n"));
    save(view.get(), QStringLiteral("chat-report"));
    click(view->submitButton());
    EXPECT_TRUE(view->busy());
    ASSERT_TRUE(test::spinUntil([&] { return view->sent(); }));
    EXPECT_EQ(bodies(), (QList<QJsonObject>{{{QStringLiteral("reason"), QStringLiteral("misleading")},
                                             {QStringLiteral("note"), QStringLiteral("wrong date")}}}));
    EXPECT_TRUE(find(view.get(), QStringLiteral("chatreport.close"))->isVisible());
    EXPECT_EQ(dismissed, 0);
    clock->advance(std::chrono::milliseconds(1599));
    settle();
    EXPECT_EQ(dismissed, 0);
    clock->advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test::spinUntil([&] { return dismissed == 1; })) << "it closes by itself after 1.6 seconds";
}

TEST_F(ChatReplyReportSheetTest, FailuresOfferARetryAndKeepWhatWasChosen)
{
    local.service().routeSequence("POST", reportPath,
                                  {Answer::json(500, R"({"error":"down"})"), Answer::json(200, R"({"ok":true})")});
    auto view = sheet();
    view->choose(QStringLiteral("other"));
    view->note()->setPlainText(QStringLiteral(" \n "));
    view->submit();
    ASSERT_TRUE(test::spinUntil([&] { return !view->busy(); }));
    EXPECT_TRUE(view->failed());
    ASSERT_TRUE(view->retryButton()->isVisible());
    EXPECT_EQ(view->reason(), QStringLiteral("other"));
    click(view->retryButton());
    ASSERT_TRUE(test::spinUntil([&] { return view->sent(); }));
    const auto sent = bodies();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1], QJsonObject({{QStringLiteral("reason"), QStringLiteral("other")}}))
        << "a blank note is left out";

    auto refused = sheet(QStringLiteral("bad/id"));
    refused->choose(QStringLiteral("harmful"));
    refused->submit();
    ASSERT_TRUE(test::spinUntil([&] { return !refused->busy(); }));
    EXPECT_TRUE(refused->failed());
    EXPECT_EQ(bodies().size(), 2) << "nothing sent for a refused identifier";
}

} // namespace
} // namespace palvine
