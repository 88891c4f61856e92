#include "Platform/Async/ManualClock.h"
#include "Platform/Notifications/DesktopNotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "tests/PalvineKitServices/TestNotificationServer.h"
#include "tests/support/CoroutineDriver.h"

#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

using test::TestNotificationServer;

QCoro::Task<bool> answer(bool granted)
{
    co_return granted;
}

class DesktopNotificationCenterTest : public testing::Test {
protected:
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<TestNotificationServer> server = std::make_unique<TestNotificationServer>();
    DesktopNotificationCenter center{defaults, clock, QDBusConnection::sessionBus(), server->service()};
    QList<NotificationResponse> responses;

    void SetUp() override
    {
        ASSERT_TRUE(server->registered()) << "no session bus: run inside dbus-run-session";
        center.setResponseHandler([this](const NotificationResponse& response) { responses << response; });
        center.setCategories(
            {NotificationCategory{QStringLiteral("palvine.task"),
                                  {{QStringLiteral("palvine.task.done"), QStringLiteral("Done")},
                                   {QStringLiteral("palvine.task.snooze"), QStringLiteral("Snooze")}}}});
    }

    void allow()
    {
        center.setPermissionPrompt([] { return answer(true); });
        ASSERT_TRUE(*test::run(center.requestAuthorization()).value);
    }

    static NotificationRequest request(const QString& id, std::optional<QDateTime> fireDate = {})
    {
        NotificationContent content;
        content.title = QStringLiteral("Mochi");
        content.body = QStringLiteral("Drink <b>water</b> & rest");
        content.categoryIdentifier = QStringLiteral("palvine.task");
        content.userInfo = {{QStringLiteral("task_id"), id}};
        return NotificationRequest{id, content, fireDate};
    }
};

TEST_F(DesktopNotificationCenterTest, PermissionIsAskedOnceAndKept)
{
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorization::notDetermined);
    EXPECT_FALSE(*test::run(center.requestAuthorization()).value); // no question installed: undecided
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorization::notDetermined);

    int asked = 0;
    center.setPermissionPrompt([&] {
        ++asked;
        return answer(false);
    });
    EXPECT_FALSE(*test::run(center.requestAuthorization()).value);
    EXPECT_FALSE(*test::run(center.requestAuthorization()).value);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorization::denied);

    UserDefaults reread(defaults.fileName());
    DesktopNotificationCenter again(reread, clock, QDBusConnection::sessionBus(), server->service());
    EXPECT_EQ(again.authorizationStatus(), NotificationAuthorization::denied);
    EXPECT_FALSE(again.remoteNotificationsAvailable());
}

TEST_F(DesktopNotificationCenterTest, ShowsWithActionsAndEscapedBodyOnlyWhenAllowed)
{
    ASSERT_FALSE(test::run(center.add(request(QStringLiteral("quiet")))).error);
    test::settle();
    EXPECT_TRUE(server->shown.isEmpty()) << "shown without permission";

    allow();
    const auto outcome = test::run(center.add(request(QStringLiteral("t1"))));
    ASSERT_FALSE(outcome.error);
    ASSERT_EQ(server->shown.size(), 1);
    EXPECT_EQ(server->shown[0].summary, QStringLiteral("Mochi"));
    EXPECT_EQ(server->shown[0].body, QStringLiteral("Drink &lt;b&gt;water&lt;/b&gt; &amp; rest"));
    EXPECT_EQ(server->shown[0].actions,
              (QStringList{QStringLiteral("default"), QString(), QStringLiteral("palvine.task.done"),
                           QStringLiteral("Done"), QStringLiteral("palvine.task.snooze"), QStringLiteral("Snooze")}));
    ASSERT_EQ(center.deliveredNotifications().size(), 1);

    // The same identifier replaces the one on screen.
    ASSERT_FALSE(test::run(center.add(request(QStringLiteral("t1")))).error);
    ASSERT_EQ(server->shown.size(), 2);
    EXPECT_EQ(server->shown[1].replaces, server->shown[0].id);
    EXPECT_EQ(center.deliveredNotifications().size(), 1);

    center.removeDeliveredNotifications({QStringLiteral("t1")});
    EXPECT_TRUE(test::spinUntil([&] { return server->closed.size() == 1; }));
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
}

TEST_F(DesktopNotificationCenterTest, TimedNotificationWaitsForItsTime)
{
    allow();
    ASSERT_FALSE(test::run(center.add(request(QStringLiteral("later"), clock->wallNow().addSecs(60)))).error);
    ASSERT_EQ(center.pendingRequests().size(), 1);
    clock->advance(59s);
    test::settle();
    EXPECT_TRUE(server->shown.isEmpty());
    clock->advance(1s);
    EXPECT_TRUE(test::spinUntil([&] { return server->shown.size() == 1; }));
    EXPECT_TRUE(center.pendingRequests().isEmpty());
    EXPECT_TRUE(test::spinUntil([&] { return center.deliveredNotifications().size() == 1; }));

    ASSERT_FALSE(test::run(center.add(request(QStringLiteral("gone"), clock->wallNow().addSecs(10)))).error);
    center.removePendingRequests({QStringLiteral("gone")});
    clock->advance(20s);
    test::settle();
    EXPECT_EQ(server->shown.size(), 1);
}

TEST_F(DesktopNotificationCenterTest, ActionsAreTakenOnlyFromTheServerForItsOwnNotifications)
{
    allow();
    ASSERT_FALSE(test::run(center.add(request(QStringLiteral("t1")))).error);
    const uint id = server->shown.at(0).id;

    // Another client on the bus sends the same signal: refused.
    const QString otherName = QStringLiteral("other-") + QUuid::createUuid().toString();
    auto other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, otherName);
    server->invokeFrom(other, id, QStringLiteral("palvine.task.done"));
    // The real server, but an id this process never showed: refused.
    server->invoke(id + 100, QStringLiteral("palvine.task.done"));
    test::settle(300);
    EXPECT_TRUE(responses.isEmpty());
    QDBusConnection::disconnectFromBus(otherName);

    server->invoke(id, QStringLiteral("palvine.task.done"));
    ASSERT_TRUE(test::spinUntil([&] { return responses.size() == 1; }));
    EXPECT_EQ(responses[0].actionIdentifier, QStringLiteral("palvine.task.done"));
    EXPECT_EQ(responses[0].request.identifier, QStringLiteral("t1"));
    EXPECT_EQ(responses[0].request.content.userInfo.value(QStringLiteral("task_id")), QStringLiteral("t1"));

    // A server that replaced the first one knows nothing of its ids.
    const QString name = server->service();
    server.reset();
    server = std::make_unique<TestNotificationServer>(name);
    ASSERT_TRUE(test::spinUntil([&] { return server->registered(); }));
    server->invoke(id, QStringLiteral("default"));
    test::settle(300);
    EXPECT_EQ(responses.size(), 1);
}

TEST_F(DesktopNotificationCenterTest, NoServerFailsTheAddAndKeepsNothing)
{
    allow();
    server.reset();
    test::settle();
    const auto outcome = test::run(center.add(request(QStringLiteral("t1"))));
    EXPECT_TRUE(outcome.error);
    EXPECT_TRUE(center.deliveredNotifications().isEmpty());
}

} // namespace
} // namespace palvine
