#include "PalvineKit/Notifications/NativeEventsView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ViewHarness.h"

#include <QDateTimeEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUuid>

namespace palvine {
namespace {

using localservice::Answer;
using localservice::RecordedRequest;

const QString pet = QStringLiteral("pet_1");
const QString events = QStringLiteral("/api/native/v1/companions/{id}/events");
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

// The events page against the local service, shown offscreen.
class EventsPageTest : public test::ViewHarness {
protected:
    Service local;
    QTemporaryDir dir;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;
    QList<NativeEventSummary> bridged;
    QStringList order;

    void SetUp() override
    {
        ViewHarness::SetUp();
        local.SetUp();
        store = std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-events-test-") +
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

    std::unique_ptr<NativeEventsView> page(bool embedded = false, std::optional<QString> initial = std::nullopt)
    {
        auto view = std::make_unique<NativeEventsView>(
            client.get(), pet, initial,
            [this](const NativeEventSummary& summary, const QString&) {
                bridged << summary;
                order << QStringLiteral("load");
            },
            embedded,
            [this]() -> QCoro::Task<void> {
                order << QStringLiteral("read");
                co_return;
            });
        show(view.get(), QSize(560, 900));
        return view;
    }
    static bool idle(NativeEventsView* view) { return !view->session()->loading() && !view->session()->busy(); }
    static void waitIdle(NativeEventsView* view)
    {
        ASSERT_TRUE(test::spinUntil([&] { return idle(view); }));
    }
    template <typename T = QWidget> static T* maybe(QWidget* root, const QString& name)
    {
        return root->findChild<T*>(name);
    }
    QList<QJsonObject> taskPosts()
    {
        QList<QJsonObject> posts;
        for (const auto& request : local.service().requests())
            if (request.method == "POST" && request.path.endsWith("/tasks"))
                posts << QJsonDocument::fromJson(request.body).object();
        return posts;
    }
    void future(NativeEventsView* view) { view->session()->setDueAt(QDateTime::currentDateTimeUtc().addDays(1)); }
};

TEST_F(EventsPageTest, ListsEventsAndConfirmsAProposalUnderItsOwnIdentifier)
{
    auto view = page();
    waitIdle(view.get());
    settle();
    ASSERT_EQ(bridged.size(), 1) << "the bridge receives the loaded summary";
    EXPECT_EQ(bridged[0].unreadCount, 1);

    auto* proposal = find<QAbstractButton>(view.get(), QStringLiteral("events.row.evt_0042"));
    ASSERT_TRUE(proposal);
    EXPECT_EQ(find<NativeText>(proposal, QStringLiteral("events.row.title"))->text(),
              QStringLiteral("Reminder suggestion"));
    EXPECT_EQ(find<NativeSymbolView>(proposal, QStringLiteral("events.row.symbol"))->symbol(), QStringLiteral("bell"));
    EXPECT_TRUE(maybe(proposal, QStringLiteral("events.row.unread")));
    EXPECT_TRUE(maybe(proposal, QStringLiteral("events.row.time")));
    auto* said = find<QAbstractButton>(view.get(), QStringLiteral("events.row.evt_0041"));
    EXPECT_EQ(find<NativeText>(said, QStringLiteral("events.row.title"))->text(),
              NativeCopy::text(QStringLiteral("native.eventMessage"), QStringLiteral("en")));
    EXPECT_EQ(find<NativeSymbolView>(said, QStringLiteral("events.row.symbol"))->symbol(), QStringLiteral("envelope"));
    EXPECT_FALSE(maybe(said, QStringLiteral("events.row.unread")));
    EXPECT_TRUE(find<NativeButton>(view.get(), QStringLiteral("events.done")));
    EXPECT_TRUE(find<NativeButton>(view.get(), QStringLiteral("events.retry"))->isEnabled());
    save(view.get(), QStringLiteral("events-list"));

    click(proposal);
    waitIdle(view.get());
    settle();
    EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("events.open.text"))->text(), QStringLiteral("Call grandma"));
    EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("events.open.status"))->text(), QStringLiteral("Suggested"));
    EXPECT_EQ(find<QPlainTextEdit>(view.get(), QStringLiteral("events.text"))->toPlainText(),
              QStringLiteral("Call grandma"));
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("events.add"))) << "no new reminder beside an open proposal";
    EXPECT_TRUE(find<NativeButton>(view.get(), QStringLiteral("events.cancel")));
    auto* confirm = find<NativeButton>(view.get(), QStringLiteral("events.confirm"));
    EXPECT_FALSE(confirm->isEnabled()) << "the proposal's due time has passed";
    future(view.get());
    EXPECT_TRUE(confirm->isEnabled());
    save(view.get(), QStringLiteral("events-proposal"));

    const QString before = view->session()->newID();
    local.service().clearRequests();
    click(confirm);
    waitIdle(view.get());
    settle();
    ASSERT_EQ(taskPosts().size(), 1);
    EXPECT_EQ(taskPosts()[0].value(QStringLiteral("id")).toString(), QStringLiteral("task_0042"));
    EXPECT_NE(view->session()->newID(), before);
    EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("events.notice"))->text(), QStringLiteral("Saved."));
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("events.open")));
}

TEST_F(EventsPageTest, WhatCanBeSaved)
{
    NativeEventsSession session(client.get(), pet);
    // Due times are offsets from the moment each case is checked, so a slow run cannot move a case
    // across the one-year limit.
    struct Case {
        const char* name;
        QString text;
        qint64 dueInSeconds;
        bool can;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x90\xBE");
    const std::vector<Case> cases = {
        {"a line, due in an hour", QStringLiteral("Stretch"), 3600, true},
        {"blank", QStringLiteral(" \n\t "), 3600, false},
        {"240 units", QString(240, QLatin1Char('a')), 3600, true},
        {"241 units", QString(241, QLatin1Char('a')), 3600, false},
        {"an emoji counts two", QString(239, QLatin1Char('a')) + emoji, 3600, false},
        {"due now", QStringLiteral("Stretch"), 0, false},
        {"due in 366 days and a minute", QStringLiteral("Stretch"), 31'622'460, false},
        {"due just inside a year", QStringLiteral("Stretch"), 31'622'000, true},
    };
    for (const auto& c : cases) {
        session.setText(c.text);
        session.setDueAt(QDateTime::currentDateTimeUtc().addSecs(c.dueInSeconds));
        EXPECT_EQ(session.canSave(), c.can) << c.name;
    }
    EXPECT_FALSE(NativeEventsSession::readDate(QStringLiteral("2024-05-01 18:00")));
    EXPECT_TRUE(NativeEventsSession::readDate(QStringLiteral("2024-05-01T18:00:00.250Z")));
    EXPECT_TRUE(NativeEventsSession::readDate(QStringLiteral("2024-05-01T18:00:00+02:00")));
}

TEST_F(EventsPageTest, FailuresKeepTheListAndSayWhatHappened)
{
    // The initial event is opened even though the list failed; the service no longer knows it.
    local.service().route("GET", events, Answer::json(500, R"({"error": "down"})"));
    local.service().route("GET", events + QStringLiteral("/{eventID}"), Answer::json(404, R"({"error": "not_found"})"));
    auto view = page(true, QStringLiteral("evt_gone"));
    ASSERT_TRUE(test::spinUntil([&] { return view->session()->notice().has_value() && idle(view.get()); }));
    settle();
    EXPECT_EQ(*view->session()->notice(),
              NativeCopy::text(QStringLiteral("native.sourceMissing"), QStringLiteral("en")));
    EXPECT_TRUE(find(view.get(), QStringLiteral("events.failure")));
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("events.done"))) << "embedded: no header";
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("events.retry")));
    qsizetype lists = 0;
    for (const auto& request : local.service().requests())
        lists += request.path == "/api/native/v1/companions/pet_1/events" ? 1 : 0;
    EXPECT_EQ(lists, 2) << "a failed open reloads the list";
    save(view.get(), QStringLiteral("events-failed"));

    // Retry brings the list; a later failure keeps it under the failure line.
    local.service().route(
        "GET", events, Answer::json(200, R"({"updated_at": "", "unread_count": 0, "pending_count": 0, "has_more": true,
                                                "events": [{"id": "e1", "kind": "ready", "unread": false, "status": "done"}]})"));
    click(find(view.get(), QStringLiteral("events.failure.retry")));
    waitIdle(view.get());
    settle();
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("events.failure")));
    EXPECT_TRUE(find(view.get(), QStringLiteral("events.overflow")));
    EXPECT_FALSE(maybe(find(view.get(), QStringLiteral("events.row.e1")), QStringLiteral("events.row.time")))
        << "no time without a readable date";
    local.service().route("GET", events, Answer::json(500, R"({"error": "down"})"));
    test::run(view->session()->load());
    settle();
    EXPECT_TRUE(find(view.get(), QStringLiteral("events.failure")));
    EXPECT_TRUE(find(view.get(), QStringLiteral("events.row.e1")));
}

TEST_F(EventsPageTest, TheComposerKeepsItsIdentifierUntilASaveSucceeds)
{
    local.service().route("POST", tasks, Answer::json(500, R"({"error": "down"})"));
    auto view = page();
    waitIdle(view.get());
    click(find(view.get(), QStringLiteral("events.compose")));
    settle();
    QWidget* composer = view->window()->findChild<QWidget*>(QStringLiteral("events.composer"));
    ASSERT_TRUE(composer);
    auto* save = find<NativeButton>(composer, QStringLiteral("events.composer.save"));
    EXPECT_FALSE(save->isEnabled()) << "nothing written yet";
    find<QPlainTextEdit>(composer, QStringLiteral("events.text"))->setPlainText(QStringLiteral("Water the basil"));
    EXPECT_TRUE(save->isEnabled());
    ViewHarness::save(view.get(), QStringLiteral("events-composer"));

    local.service().clearRequests();
    for (int attempt = 0; attempt < 2; ++attempt) {
        click(save);
        waitIdle(view.get());
        settle();
    }
    ASSERT_EQ(taskPosts().size(), 2);
    EXPECT_EQ(taskPosts()[0].value(QStringLiteral("id")), taskPosts()[1].value(QStringLiteral("id")));
    EXPECT_EQ(taskPosts()[0].value(QStringLiteral("id")).toString(), view->session()->newID());
    EXPECT_TRUE(find(composer, QStringLiteral("events.composer.failure"))) << "the failure shows in the sheet";
    EXPECT_EQ(find<QPlainTextEdit>(composer, QStringLiteral("events.text"))->toPlainText(),
              QStringLiteral("Water the basil"))
        << "what was typed stays";

    local.service().route("POST", tasks,
                          Answer::json(201, R"({"task": {"id": "x", "tool": "reminder", "text": "Water the basil",
                                                  "due_at": "2030-01-01T00:00:00Z", "status": "scheduled"}})"));
    const QString used = view->session()->newID();
    click(save);
    waitIdle(view.get());
    settle();
    EXPECT_FALSE(view->session()->composing());
    EXPECT_NE(view->session()->newID(), used);
    EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("events.notice"))->text(), QStringLiteral("Saved."));
}

TEST_F(EventsPageTest, ANoticeIsReadBeforeTheListReloads)
{
    local.service().route(
        "GET", events + QStringLiteral("/{eventID}"),
        Answer::json(200, R"({"event": {"id": "evt_0041", "kind": "said", "unread": true, "status": "done"},
                                                "notice": {"key": "said", "params": {"line": "<b>Good morning!</b>"}}})"));
    auto view = page();
    waitIdle(view.get());
    click(find(view.get(), QStringLiteral("events.row.evt_0041")));
    waitIdle(view.get());
    settle();
    auto* notice = find<NativeText>(view.get(), QStringLiteral("events.open.notice"));
    EXPECT_EQ(notice->text(), QStringLiteral("<b>Good morning!</b>"));
    EXPECT_EQ(notice->textFormat(), Qt::PlainText);
    EXPECT_TRUE(find(view.get(), QStringLiteral("events.add")));
    order.clear();
    click(find(view.get(), QStringLiteral("events.read")));
    waitIdle(view.get());
    EXPECT_EQ(order, (QStringList{QStringLiteral("read"), QStringLiteral("load")}));
    EXPECT_FALSE(view->session()->selected());
}

} // namespace
} // namespace palvine
