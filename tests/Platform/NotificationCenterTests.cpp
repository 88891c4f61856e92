#include "Platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <memory>

using palvine::NotificationCenter;

TEST(NotificationCenter, ObserversGetTheirNameOnlyAndStopWithTheirContext)
{
    NotificationCenter center;
    auto context = std::make_unique<QObject>();
    QList<QVariantMap> wishes;
    int reminders = 0;
    center.observe(QStringLiteral("Palvine.wish.received"), context.get(),
                   [&wishes](const QVariantMap& payload) { wishes.append(payload); });
    center.observe(QStringLiteral("palvine.reminder.changed"), context.get(),
                   [&reminders](const QVariantMap&) { ++reminders; });

    const QVariantMap payload{{QStringLiteral("today"), QVariantMap{{QStringLiteral("title"), QStringLiteral("Tea")}}}};
    center.post(QStringLiteral("Palvine.wish.received"), payload);
    center.post(QStringLiteral("palvine.wish.received"), payload); // names are case-sensitive
    ASSERT_EQ(wishes.size(), 1);
    EXPECT_EQ(wishes.first(), payload);
    EXPECT_EQ(reminders, 0);

    context.reset();
    center.post(QStringLiteral("Palvine.wish.received"), payload);
    center.post(QStringLiteral("palvine.reminder.changed"));
    EXPECT_EQ(wishes.size(), 1);
    EXPECT_EQ(reminders, 0);
}

TEST(NotificationCenter, SharedIsOneCenter)
{
    QObject context;
    int calls = 0;
    NotificationCenter::shared().observe(QStringLiteral("palvine.test.shared"), &context,
                                         [&calls](const QVariantMap&) { ++calls; });
    NotificationCenter::shared().post(QStringLiteral("palvine.test.shared"));
    EXPECT_EQ(calls, 1);
}
