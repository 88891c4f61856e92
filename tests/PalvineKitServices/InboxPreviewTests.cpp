#include "PalvineKit/Notifications/MacInboxPreview.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ServiceViewTest.h"

#include <QTemporaryDir>
#include <QUuid>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

using localservice::Answer;

const QString inbox = QStringLiteral("/api/native/v1/account/notifications");

QByteArray sessionOf(const QString& id)
{
    return QStringLiteral(
               R"({"session": {"id": "ses_1"}, "user": {"id": "%1", "email": "mina@example.com", "name": "Mina"}})")
        .arg(id)
        .toUtf8();
}

// The popover over a store, against the local service's inbox (five rows), with user-1 signed in.
class InboxPreviewTest : public test::ServiceViewTest {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    MacInboxPreviewStore previews;
    QStringList actions;
    const QDateTime now = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);

    void SetUp() override
    {
        ServiceViewTest::SetUp();
        signIn(QStringLiteral("user-1"));
    }

    void TearDown() override { ServiceViewTest::TearDown(); }

    void signIn(const QString& id)
    {
        local.service().route("GET", "/api/auth/get-session", Answer::json(200, sessionOf(id)));
        ASSERT_FALSE(test::run(auth->restore()).error);
    }
    std::unique_ptr<MacInboxPreview> popover(bool fixture = false)
    {
        auto view = std::make_unique<MacInboxPreview>(
            client.get(), &previews, [this] { actions << QStringLiteral("close"); },
            [this] { actions << QStringLiteral("all"); }, fixture,
            QList<MacInboxCompanion>{{QStringLiteral("pet_1"), QStringLiteral("Mochi")}}, MacInboxPreview::Companions{},
            now, clock);
        show(view.get());
        return view;
    }
    void waitIdle()
    {
        ASSERT_TRUE(test::spinUntil([&] { return !previews.busy(); }));
    }
    qsizetype loads()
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

TEST_F(InboxPreviewTest, ShowsTheLatestThreeRowsWithTheCountAndLeadsToTheInbox)
{
    auto view = popover();
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.preview.waiting"))) << "waiting until the first answer";
    EXPECT_FALSE(find<NativeText>(view.get(), QStringLiteral("inbox.preview.count"))->isVisible());
    waitIdle();
    settle();
    EXPECT_EQ(find<NativeText>(view.get(), QStringLiteral("inbox.preview.count"))->text(), QStringLiteral("5 new"));
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.preview.row.ntf_5")));
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.preview.row.ntf_3")));
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("inbox.preview.row.ntf_2"))) << "three rows at most";
    const auto messages = view->findChildren<NativeText*>(QStringLiteral("inbox.preview.message"));
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0]->text(), QString::fromUtf8("Mochi\xEF\xBC\x9AI saved you a seat by the window."));
    EXPECT_EQ(messages[2]->text(), QStringLiteral("Good morning!")) << "no companion: no name prefix";
    save(view.get(), QStringLiteral("inbox-preview"));

    click(find(view.get(), QStringLiteral("inbox.preview.row.ntf_4")));
    EXPECT_EQ(actions, (QStringList{QStringLiteral("close"), QStringLiteral("all")}));
    actions.clear();
    click(find(view.get(), QStringLiteral("inbox.preview.all")));
    EXPECT_EQ(actions, (QStringList{QStringLiteral("close"), QStringLiteral("all")}));

    // Opened again: the last rows at once, no skeleton, while the new load runs.
    view.reset();
    local.service().clearRequests();
    auto again = popover();
    EXPECT_TRUE(previews.busy());
    EXPECT_FALSE(maybe(again.get(), QStringLiteral("inbox.preview.waiting")));
    EXPECT_TRUE(find(again.get(), QStringLiteral("inbox.preview.row.ntf_5")));
    waitIdle();
    EXPECT_EQ(loads(), 1);
}

TEST_F(InboxPreviewTest, SlowFailedAndEmptyStates)
{
    Answer slow = Answer::json(500, R"({"error": "down"})");
    slow.delay = 300ms;
    local.service().route("GET", inbox, slow);
    auto view = popover();
    ASSERT_TRUE(previews.busy());
    clock->advance(1499ms);
    settle();
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("inbox.preview.slow")));
    clock->advance(1ms);
    ASSERT_TRUE(test::spinUntil([&] { return previews.slow(); }));
    settle();
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.preview.slow")));
    save(view.get(), QStringLiteral("inbox-preview-slow"));
    waitIdle();
    settle();
    EXPECT_FALSE(previews.slow());
    auto* failure = find<NativeInlineFailure>(view.get(), QStringLiteral("inbox.preview.failure"));
    ASSERT_TRUE(failure);
    save(view.get(), QStringLiteral("inbox-preview-failed"));

    // Two quick retries start one load; an answer without rows shows the empty text and no count.
    local.service().route("GET", inbox, Answer::json(200, R"({"other": []})"));
    local.service().clearRequests();
    click(failure->retryButton());
    test::run(previews.load(client.get()));
    waitIdle();
    settle();
    EXPECT_EQ(loads(), 1);
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.preview.empty")));
    EXPECT_FALSE(find<NativeText>(view.get(), QStringLiteral("inbox.preview.count"))->isVisible());
}

TEST_F(InboxPreviewTest, AnotherAccountNeverSeesTheFormerRows)
{
    Answer late = Answer::json(200, R"({"notifications": [{"id": "old", "body": "for user-1"}]})");
    // Long enough that the second sign-in ends first even on a busy machine.
    late.delay = 1500ms;
    local.service().route("GET", inbox, late);
    auto view = popover();
    ASSERT_TRUE(previews.busy());
    local.service().route("GET", inbox,
                          Answer::json(200, R"({"notifications": [{"id": "new", "body": "for user-2"}]})"));
    signIn(QStringLiteral("user-2"));
    settle();
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.preview.waiting")));
    ASSERT_TRUE(test::spinUntil([&] { return previews.loaded(); }));
    settle();
    test::settle(1600); // the former account's answer arrives and is dropped
    EXPECT_EQ(previews.account(), QStringLiteral("user-2"));
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.preview.row.new")));
    EXPECT_FALSE(maybe(view.get(), QStringLiteral("inbox.preview.row.old")));
    ASSERT_EQ(previews.rows().size(), 1);
}

TEST_F(InboxPreviewTest, FixtureModeShowsThePreparedStoreWithoutRequests)
{
    local.service().clearRequests();
    auto view = popover(true);
    settle();
    EXPECT_EQ(loads(), 0);
    EXPECT_FALSE(previews.busy());
    EXPECT_TRUE(find(view.get(), QStringLiteral("inbox.preview.waiting"))) << "nothing prepared yet";
    EXPECT_TRUE(view->matchesAccount());
}

} // namespace
} // namespace palvine
