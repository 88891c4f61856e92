#include "PalvineKit/RoomScreen/NativeTaskProposalCard.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ViewHarness.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

namespace palvine {
namespace {

using localservice::Answer;

const QString pet = QStringLiteral("pet_1");
const QString tasks = QStringLiteral("/api/companions/{id}/tasks");

// The local service with its fixture routes, run beside the view harness.
struct Service : test::LocalServiceFixture {
    void TestBody() override {}
    using LocalServiceFixture::certificate;
    using LocalServiceFixture::service;
    using LocalServiceFixture::SetUp;
    using LocalServiceFixture::TearDown;
    using LocalServiceFixture::url;
};

// The card against the local service with a signed-in client, shown offscreen.
class TaskProposalCardTest : public test::ViewHarness {
protected:
    Service local;
    QTemporaryDir dir;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;
    int doneCalls = 0;

    void SetUp() override
    {
        ViewHarness::SetUp();
        local.SetUp();
        store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-proposal-test-") +
                                                        QUuid::createUuid().toString(QUuid::WithoutBraces));
        ASSERT_FALSE(test::run(store->save(QStringLiteral("token-1"))).error) << "no keychain";
        const APIConfiguration configuration(local.url(QStringLiteral("/")), 100);
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {Service::certificate().certificate};
        auth = std::make_shared<AuthSession>(configuration, store, sessionOptions);
        PalvineClient::Options options;
        options.trustedCertificates = {Service::certificate().certificate};
        options.localStateRoot = dir.filePath(QStringLiteral("state"));
        client = std::make_unique<PalvineClient>(configuration, auth, options);
    }

    void TearDown() override
    {
        ViewHarness::TearDown();
        client.reset();
        if (store)
            test::run(store->save(std::nullopt));
        local.TearDown();
    }

    std::unique_ptr<NativeTaskProposalCard> card(const QString& dueAt,
                                                 const QString& text = QStringLiteral("Water the basil"))
    {
        auto view = std::make_unique<NativeTaskProposalCard>(ChatTaskProposal{QStringLiteral("prop-1"), text, dueAt},
                                                             client.get(), pet, [this] { ++doneCalls; });
        show(view.get(), QSize(420, 0));
        view->resize(420, view->heightForWidth(420));
        settle();
        return view;
    }
    QList<QJsonObject> posts()
    {
        QList<QJsonObject> found;
        for (const auto& request : local.service().requests())
            if (request.method == "POST" && request.path == QStringLiteral("/api/companions/pet_1/tasks"))
                found << QJsonDocument::fromJson(request.body).object();
        return found;
    }
    static bool visible(QWidget* root, const char* name)
    {
        auto* widget = root->findChild<QWidget*>(QString::fromLatin1(name));
        return widget && widget->isVisible();
    }
};

TEST_F(TaskProposalCardTest, WhatTheDueTextShows)
{
    struct Case {
        const char* dueAt;
        bool readable;
        bool confirmable;
    };
    const Case cases[] = {
        {"2099-03-04T08:30:00.250Z", true, true},
        {"2099-03-04T08:30:00+02:00", true, true},
        {"2001-03-04T08:30:00Z", true, false},
        {"2099-03-04", false, false},
        {"2099-03-04 08:30:00Z", false, false},
        {"tomorrow at nine", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dueAt);
        auto view = card(QString::fromLatin1(c.dueAt));
        EXPECT_EQ(NativeTaskProposalCard::dueTime(QString::fromLatin1(c.dueAt)).has_value(), c.readable);
        EXPECT_TRUE(visible(view.get(), "taskProposal.eyebrow"));
        EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("taskProposal.eyebrow"))->text(),
                  QStringLiteral("Reminder suggestion"));
        EXPECT_TRUE(visible(view.get(), "taskProposal.text"));
        EXPECT_EQ(visible(view.get(), "taskProposal.badge"), c.readable);
        EXPECT_EQ(visible(view.get(), "taskProposal.date"), c.readable);
        EXPECT_EQ(find(view.get(), QStringLiteral("taskProposal.confirm"))->isEnabled(), c.confirmable);
        EXPECT_TRUE(find(view.get(), QStringLiteral("taskProposal.close"))->isEnabled());
        // Retrying a proposal whose time cannot be read does nothing.
        view->confirm();
        EXPECT_EQ(view->saving(), c.readable);
        ASSERT_TRUE(test::spinUntil([&] { return !view->saving(); }));
    }
}

TEST_F(TaskProposalCardTest, ConfirmSavesOnceThenFinishes)
{
    auto view = card(QStringLiteral("2099-03-04T08:30:00Z"));
    save(view.get(), QStringLiteral("task-proposal"));
    auto* confirm = find<NativeButton>(view.get(), QStringLiteral("taskProposal.confirm"));
    click(confirm);
    EXPECT_TRUE(view->saving());
    EXPECT_EQ(confirm->text(), QStringLiteral("Saving…"));
    EXPECT_FALSE(confirm->isEnabled());
    EXPECT_FALSE(find(view.get(), QStringLiteral("taskProposal.close"))->isEnabled());
    view->confirm(); // a second start while saving
    ASSERT_TRUE(test::spinUntil([&] { return doneCalls == 1; }));
    EXPECT_FALSE(view->saving());
    EXPECT_FALSE(view->failure());
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(QStringLiteral("id")).toString(), QStringLiteral("prop-1"));
    EXPECT_EQ(sent[0].value(QStringLiteral("text")).toString(), QStringLiteral("Water the basil"));
    EXPECT_EQ(sent[0].value(QStringLiteral("due_at")).toString(), QStringLiteral("2099-03-04T08:30:00Z"));
    EXPECT_EQ(sent[0].value(QStringLiteral("locale")).toString(), QStringLiteral("en"));

    click(find(view.get(), QStringLiteral("taskProposal.close")));
    EXPECT_EQ(doneCalls, 2) << "close finishes the card too";
}

TEST_F(TaskProposalCardTest, AFailedSaveShowsARetryThatSavesAgain)
{
    local.service().routeSequence("POST", tasks,
                                  {Answer::json(500, R"({"error":"boom"})"),
                                   Answer::json(201, R"({"task": {"id":"t-9","tool":"reminder","text":"Water the basil",
                                                          "due_at":"2099-03-04T08:30:00Z","status":"scheduled"}})")});
    auto view = card(QStringLiteral("2099-03-04T08:30:00Z"));
    click(find(view.get(), QStringLiteral("taskProposal.confirm")));
    ASSERT_TRUE(test::spinUntil([&] { return !view->saving(); }));
    EXPECT_EQ(doneCalls, 0);
    EXPECT_EQ(view->failure(), QStringLiteral("That did not work. Please try again."));
    settle();
    auto* notice = find<NativeInlineFailure>(view.get(), QStringLiteral("native.inlineFailure"));
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(find(view.get(), QStringLiteral("taskProposal.confirm"))->isEnabled());
    view->resize(420, view->heightForWidth(420));
    settle();
    save(view.get(), QStringLiteral("task-proposal-failed"));

    click(notice->retryButton());
    EXPECT_TRUE(view->saving());
    EXPECT_FALSE(view->failure()) << "a new save clears the old failure";
    ASSERT_TRUE(test::spinUntil([&] { return doneCalls == 1; }));
    EXPECT_EQ(posts().size(), 2);
}

TEST_F(TaskProposalCardTest, ASaveOutlivesTheCard)
{
    auto view = card(QStringLiteral("2099-03-04T08:30:00Z"));
    view->confirm();
    view.reset();
    ASSERT_TRUE(test::spinUntil([&] { return doneCalls == 1; }));
}

TEST_F(TaskProposalCardTest, ALongTextWrapsBesideAFixedBadge)
{
    auto view = card(QStringLiteral("2099-03-04T08:30:00Z"),
                     QStringLiteral("Bring the blue umbrella back to Grandma's flat and ask her about the recipe for "
                                    "the plum cake she promised to write down last Sunday"));
    view->resize(420, view->heightForWidth(420));
    settle();
    save(view.get(), QStringLiteral("task-proposal-long"));
    auto* badge = find(view.get(), QStringLiteral("taskProposal.badge"));
    auto* text = find<NativeText>(view.get(), QStringLiteral("taskProposal.text"));
    EXPECT_EQ(badge->size(), QSize(44, 48));
    EXPECT_EQ(badge->y(), find(view.get(), QStringLiteral("taskProposal.eyebrow"))->y());
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_GT(text->height(), 2 * text->fontMetrics().height()) << "wrapped onto several lines";
}

} // namespace
} // namespace palvine
