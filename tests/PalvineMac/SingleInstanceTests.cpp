#include "PalvineMac/Shell/SingleInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>
#include <thread>

namespace palvine {

namespace {

QString uniqueName()
{
    return QStringLiteral("app.palvine.Test.I") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

bool waitFor(QSignalSpy& spy, int count)
{
    QElapsedTimer timer;
    timer.start();
    while (spy.count() < count && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return spy.count() >= count;
}

const QStringList handedArguments{QStringLiteral("palvine"), QStringLiteral("--ask-companion=hello there")};

} // namespace

TEST(SingleInstance, ASecondLaunchHandsItsArgumentsOverTheSessionBus)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "tests run inside dbus-run-session";
    const QString name = uniqueName();
    SingleInstance first(name);
    QSignalSpy activated(&first, &SingleInstance::activated);
    ASSERT_EQ(first.claim({QStringLiteral("palvine")}), SingleInstance::Role::primary);
    EXPECT_TRUE(first.usesBus());

    // A connection of its own stands for the second process.
    QDBusConnection otherBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
    {
        SingleInstance second(name, otherBus);
        EXPECT_EQ(second.claim(handedArguments), SingleInstance::Role::handedOver);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
    ASSERT_TRUE(waitFor(activated, 1));
    EXPECT_EQ(activated.first().first().toStringList(), handedArguments);
}

TEST(SingleInstance, WithoutABusALocalSocketCarriesTheHandOver)
{
    const QString name = uniqueName();
    const QDBusConnection noBus(QStringLiteral("palvine-no-bus"));
    auto first = std::make_unique<SingleInstance>(name, noBus);
    QSignalSpy activated(first.get(), &SingleInstance::activated);
    ASSERT_EQ(first->claim({QStringLiteral("palvine")}), SingleInstance::Role::primary);
    EXPECT_FALSE(first->usesBus());

    // The later launch blocks while it writes, as its own process would; the first answers meanwhile.
    SingleInstance::Role role = SingleInstance::Role::failed;
    std::thread later([&] {
        SingleInstance second(name, QDBusConnection(QStringLiteral("palvine-no-bus")));
        role = second.claim(handedArguments);
    });
    const bool arrived = waitFor(activated, 1);
    later.join();
    EXPECT_EQ(role, SingleInstance::Role::handedOver);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(activated.first().first().toStringList(), handedArguments);

    // Once the first has gone, the next launch becomes the primary itself.
    first.reset();
    SingleInstance next(name, noBus);
    EXPECT_EQ(next.claim({QStringLiteral("palvine")}), SingleInstance::Role::primary);
}

} // namespace palvine
