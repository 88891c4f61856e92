#include "PalvineKit/Notifications/NativeNotificationDelegate.h"
#include "PalvineKit/Notifications/NativeNotifications.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/Notifications/DesktopNotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "tests/PalvineKitServices/TestNotificationServer.h"
#include "tests/support/CoroutineDriver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace palvine {
namespace {

QCoro::Task<bool> yes()
{
    co_return true;
}

// Routes record what reached them.
class NotificationDelegateTest : public testing::Test {
protected:
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    test::TestNotificationServer server;
    std::shared_ptr<DesktopNotificationCenter> center = std::make_shared<DesktopNotificationCenter>(
        defaults, std::make_shared<ManualClock>(), QDBusConnection::sessionBus(), server.service());
    QStringList routed;

    void SetUp() override
    {
        ASSERT_TRUE(server.registered());
        center->setPermissionPrompt(yes);
        ASSERT_TRUE(*test::run(center->requestAuthorization()).value);
        auto& routes = NativeNotificationDelegate::routes();
        routes.waterCategory = QStringLiteral("palvine.water");
        routes.water = [this](QString action) -> QCoro::Task<void> {
            routed << QStringLiteral("water ") + action;
            co_return;
        };
        routes.task = [this](QString pet, QString task, QString action, QString scope) -> QCoro::Task<void> {
            routed << QStringList{QStringLiteral("task"), pet, task, action, scope}.join(QLatin1Char(' '));
            co_return;
        };
        routes.notice = [this](QString pet, QString notice) {
            routed << QStringLiteral("notice ") + pet + QLatin1Char(' ') + notice;
        };
        NativeNotificationDelegate::install(*center);
    }
    void TearDown() override { NativeNotificationDelegate::routes() = {}; }
};

TEST_F(NotificationDelegateTest, RoutesClicksFromTheServerByCategoryAndPayload)
{
    struct Case {
        const char* name;
        QString category;
        QVariantMap info;
        QString action;
        QString expected; // empty: nothing routed
    };
    const QString pet = QStringLiteral("pet-1");
    const std::vector<Case> cases = {
        {"water by category alone",
         QStringLiteral("palvine.water"),
         {{QStringLiteral("pet_id"), 5}},
         QStringLiteral("drink"),
         QStringLiteral("water drink")},
        {"task with all keys",
         QStringLiteral("palvine.task"),
         {{QStringLiteral("pet_id"), pet},
          {QStringLiteral("task_id"), QStringLiteral("t1")},
          {QStringLiteral("scope"), QStringLiteral("https://s/u1")}},
         QStringLiteral("palvine.task.done"),
         QStringLiteral("task pet-1 t1 palvine.task.done https://s/u1")},
        {"task without scope falls to a notice",
         QStringLiteral("palvine.task"),
         {{QStringLiteral("pet_id"), pet},
          {QStringLiteral("task_id"), QStringLiteral("t1")},
          {QStringLiteral("notice_id"), QStringLiteral("n7")}},
         QStringLiteral("default"),
         QStringLiteral("notice pet-1 n7")},
        {"notice of any other category",
         QString(),
         {{QStringLiteral("pet_id"), pet}, {QStringLiteral("notice_id"), QStringLiteral("n8")}},
         QStringLiteral("default"),
         QStringLiteral("notice pet-1 n8")},
        {"a number is not a companion",
         QString(),
         {{QStringLiteral("pet_id"), 42}, {QStringLiteral("notice_id"), QStringLiteral("n9")}},
         QStringLiteral("default"),
         QString()},
    };
    for (const auto& c : cases) {
        routed.clear();
        const QString id = QString::fromLatin1(c.name);
        NotificationContent content;
        content.title = id;
        content.categoryIdentifier = c.category;
        content.userInfo = c.info;
        ASSERT_FALSE(test::run(center->add(NotificationRequest{id, content, std::nullopt})).error) << c.name;
        server.invoke(server.shown.last().id, c.action);
        if (c.expected.isEmpty()) {
            test::settle(200);
            EXPECT_TRUE(routed.isEmpty()) << c.name;
        } else {
            ASSERT_TRUE(test::spinUntil([&] { return !routed.isEmpty(); })) << c.name;
            EXPECT_EQ(routed, QStringList{c.expected}) << c.name;
        }
    }
}

TEST(NativeNotificationsTest, PushIsUnavailableAndTappedNoticesWaitForTheWindow)
{
    NativeNotifications notifications;
    test::run(notifications.enable(nullptr));
    ASSERT_TRUE(notifications.error().has_value());
    EXPECT_EQ(*notifications.error(),
              QStringLiteral("Notifications from the service are not available on this device."));
    test::run(notifications.configure(nullptr));
    EXPECT_FALSE(notifications.registered());

    struct Case {
        QString pet;
        QString notice;
        bool held;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("pet-1"), QStringLiteral("n1"), true},
        {QStringLiteral("pet-1"), QString(), true}, // "notice-" alone is an identifier
        {QStringLiteral("pet-1"), QString(121, QLatin1Char('a')), true},
        {QStringLiteral("pet-1"), QString(122, QLatin1Char('a')), false},
        {QStringLiteral("pet-1"), QStringLiteral("a.b"), false},
        {QStringLiteral("pet-1"), QStringLiteral("a b"), false},
        {QString(), QStringLiteral("n1"), false},
        {QString(129, QLatin1Char('p')), QStringLiteral("n1"), false},
    };
    for (const auto& c : cases) {
        test::run(notifications.signOut());
        notifications.open(c.pet, c.notice);
        EXPECT_EQ(notifications.pendingNotice().has_value(), c.held) << c.notice.size() << " " << c.pet.size();
    }
    // A newer tap replaces the one held.
    notifications.open(QStringLiteral("pet-1"), QStringLiteral("first"));
    notifications.open(QStringLiteral("pet-2"), QStringLiteral("second"));
    EXPECT_EQ(notifications.pendingNotice(), std::make_pair(QStringLiteral("pet-2"), QStringLiteral("second")));
}

} // namespace
} // namespace palvine
