#include "PalvineKit/Notifications/MacInboxView.h"
#include "PalvineKit/Notifications/NativeEventsView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ServiceViewTest.h"
#include "tools/localservice/core/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace palvine {
namespace {

using localservice::Answer;

const QString inbox = QStringLiteral("/api/native/v1/account/notifications");

JSONValue row(const char* json)
{
    return JSONValue::decode(QByteArray(json));
}

// The inbox window against the local service's account inbox (five rows, two unread, two of today).
class InboxWindowTest : public test::ServiceViewTest {
protected:
    QStringList calls;
    QList<JSONValue> targets;
    const QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);

    void SetUp() override { ServiceViewTest::SetUp(); }

    void TearDown() override { ServiceViewTest::TearDown(); }

    MacInboxModel model()
    {
        MacInboxModel m;
        m.client = client.get();
        m.setUpdateTarget = [this](const JSONValue& target) { targets << target; };
        m.openNoteChat = [this](QString petID, QString itemID) -> QCoro::Task<bool> {
            calls << QStringLiteral("chat ") + petID + u' ' + itemID;
            co_return false;
        };
        m.refreshWidgetSnapshot = [this]() -> QCoro::Task<void> {
            calls << QStringLiteral("widgets");
            co_return;
        };
        return m;
    }
    std::unique_ptr<MacInboxView> window(std::optional<QList<JSONValue>> seeded = std::nullopt)
    {
        auto view = std::make_unique<MacInboxView>(
            model(), QStringLiteral("pet_1"), [this] { calls << QStringLiteral("close"); }, seeded,
            QList<MacInboxCompanion>{{QStringLiteral("pet_1"), QStringLiteral("Mochi")}}, now);
        show(view.get(), QSize(1100, 700));
        return view;
    }
    QStringList reads()
    {
        QStringList paths;
        for (const auto& request : local.service().requests())
            if (request.method == "POST" && request.path.endsWith("/read"))
                paths << QString::fromUtf8(request.path);
        return paths;
    }
    qsizetype inboxLoads()
    {
        qsizetype count = 0;
        for (const auto& request : local.service().requests())
            count += request.path == inbox.toUtf8() ? 1 : 0;
        return count;
    }
    template <typename T = QWidget> static T* maybe(QWidget* root, const QString& name)
    {
        return root->findChild<T*>(name);
    }
};

TEST_F(InboxWindowTest, ShowingARowMarksItReadAndFiltersChooseTheRows)
{
    auto view = window();
    ASSERT_TRUE(test::spinUntil([&] { return view->loaded() && view->readIDs().contains(QStringLiteral("ntf_5")); }));
    settle();
    EXPECT_EQ(reads(), QStringList{QStringLiteral("/api/notifications/ntf_5/read")}) << "the first row is shown";
    EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("inbox.unread"))->text(), QStringLiteral("1 unread"));
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.readAll")));
    EXPECT_EQ(view->findChildren<QWidget*>(QStringLiteral("inbox.section")).size(), 2) << "today, then earlier";
    EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("inbox.detail.body"))->text(),
              QStringLiteral("I saved you a seat by the window."));
    EXPECT_EQ(find<NativeButton>(view.get(), QStringLiteral("inbox.detail.open"))->text(),
              QStringLiteral("Reply to Mochi"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("widgets")});
    save(view.get(), QStringLiteral("inbox-window"));

    click(find(view.get(), QStringLiteral("inbox.filter.ready")));
    ASSERT_TRUE(test::spinUntil([&] { return view->readIDs().contains(QStringLiteral("ntf_4")); }));
    settle();
    EXPECT_EQ(view->visibleRows().size(), 1);
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("inbox.unread"))) << "nothing unread: no badge";
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("inbox.readAll")));

    click(find(view.get(), QStringLiteral("inbox.filter.said")));
    settle();
    EXPECT_EQ(view->visibleRows().size(), 4);
    click(find(view.get(), QStringLiteral("inbox.row.ntf_2")));
    ASSERT_TRUE(test::spinUntil([&] { return view->readIDs().contains(QStringLiteral("ntf_2")); }))
        << "a row the service holds as read is marked again when shown";

    click(find(view.get(), QStringLiteral("inbox.filter.reminders")));
    settle();
    EXPECT_TRUE(find<NativeEventsView>(view.get(), QStringLiteral("events.page")));
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("inbox.list")));
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.filter.all"))) << "the chips lead back";
}

TEST_F(InboxWindowTest, ReadPathsAreCheckedBeforeAnythingIsSent)
{
    struct Case {
        const char* path;
        std::optional<QString> expected;
    };
    const QString long128(128, QLatin1Char('a'));
    const std::vector<Case> cases = {
        {"/api/notifications/ntf_1:a-b/read", QStringLiteral("api/notifications/ntf_1:a-b/read")},
        {"/api/notifications/ntf%5F2/read", QStringLiteral("api/notifications/ntf_2/read")},
        {"/api/notifications/a.b/read", std::nullopt},
        {"/api/notifications/a/b/read", std::nullopt},
        {"api/notifications/ntf/read", std::nullopt},
        {"/api/notifications/ntf/read/more", std::nullopt},
        {"/api/notifications/ntf/read\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const JSONValue value(JSONValue::Object{{QStringLiteral("read_path"), JSONValue(QString::fromLatin1(c.path))}});
        EXPECT_EQ(MacInboxView::readPath(value), c.expected) << c.path;
    }
    const auto path = [](const QString& id) {
        return JSONValue(
            JSONValue::Object{{QStringLiteral("read_path"),
                               JSONValue(QStringLiteral("/api/notifications/") + id + QStringLiteral("/read"))}});
    };
    EXPECT_TRUE(MacInboxView::readPath(path(long128)));
    EXPECT_FALSE(MacInboxView::readPath(path(long128 + u'a')));
}

TEST_F(InboxWindowTest, ReadAllKeepsARowItCouldNotMark)
{
    local.service().route("GET", inbox, Answer::json(200, R"({"notifications": [
            {"id": "a", "kind": "said", "body": "one", "read_path": "/api/notifications/a/read"},
            {"id": "b", "kind": "said", "body": "two"},
            {"id": "c", "kind": "ready", "body": "three", "read_path": "/api/notifications/c/read"}]})"));
    auto view = window();
    ASSERT_TRUE(test::spinUntil([&] { return view->loaded() && view->readIDs().contains(QStringLiteral("a")); }));
    settle();
    click(find(view.get(), QStringLiteral("inbox.readAll")));
    ASSERT_TRUE(test::spinUntil([&] { return !view->busy(); }));
    settle();
    ASSERT_EQ(view->rows().size(), 1);
    EXPECT_EQ(MacInboxView::identity(view->rows()[0]), QStringLiteral("b"));
    EXPECT_TRUE(view->failed());
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.failure")));
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.row.b"))) << "the old rows stay under the notice";
}

TEST_F(InboxWindowTest, OpeningFollowsTheRowsTarget)
{
    auto view = window();
    ASSERT_TRUE(test::spinUntil([&] { return view->loaded(); }));
    calls.clear();
    // A ready row hands its target on unchanged.
    test::run(view->open(view->rows()[1]));
    ASSERT_EQ(targets.size(), 1);
    EXPECT_EQ(targets[0], view->rows()[1][QStringLiteral("target")]);
    EXPECT_EQ(calls, QStringList{QStringLiteral("close")});
    // A said row with a companion target opens the conversation and closes even when that fails.
    calls.clear();
    test::run(view->open(view->rows()[0]));
    EXPECT_EQ(calls, (QStringList{QStringLiteral("chat pet_1 ntf_5"), QStringLiteral("close")}));
    EXPECT_EQ(targets.size(), 1);
}

TEST_F(InboxWindowTest, WithoutAnInboxTheEventsPageStandsIn)
{
    QFile file(QDir(localservice::Fixtures::defaultFolder()).filePath(QStringLiteral("capabilities.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray capabilities = file.readAll();
    capabilities.replace("\"account_notifications\": true", "\"account_notifications\": false");
    local.service().route("GET", "/api/native/v1/capabilities", Answer::json(200, capabilities));
    auto view = window();
    ASSERT_TRUE(test::spinUntil([&] { return view->loaded(); }));
    settle();
    EXPECT_FALSE(view->supported());
    EXPECT_EQ(inboxLoads(), 0);
    EXPECT_TRUE(find(view.get(), QStringLiteral("events.page")));
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("inbox.unread")));
    save(view.get(), QStringLiteral("inbox-unavailable"));
}

TEST_F(InboxWindowTest, SeededRowsSendNothing)
{
    local.service().clearRequests();
    auto view = window(QList<JSONValue>{
        row(R"({"id": "s1", "kind": "said", "body": "hi", "read_path": "/api/notifications/s1/read"})")});
    settle();
    test::settle(100);
    EXPECT_TRUE(view->loaded());
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.row.s1")));
    EXPECT_TRUE(local.service().requests().isEmpty());
    EXPECT_TRUE(view->readIDs().isEmpty());
}

} // namespace
} // namespace palvine
