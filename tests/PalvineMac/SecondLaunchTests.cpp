#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace palvine {

namespace {

class SecondLaunchTest : public test::TemporaryHome {};

// True while the process runs and owns the instance's bus name, which it claims first thing.
bool hasStarted(QProcess& process, const QString& name)
{
    QProcess query;
    query.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                 QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + name});
    query.waitForFinished(5000);
    return process.state() == QProcess::Running && query.readAllStandardOutput().contains("boolean true");
}

} // namespace

// The first launch keeps running; a second one hands its arguments over and ends with 0.
TEST_F(SecondLaunchTest, ASecondLaunchHandsOverAndExitsZero)
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        GTEST_SKIP() << "tests run inside dbus-run-session";
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../PalvineMac/palvine");
    const QString name = QStringLiteral("app.palvine.Test.S") + QString::number(QCoreApplication::applicationPid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CFBundleIdentifier"), name);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    const QDeadlineTimer deadline(30000);
    while (!hasStarted(first, name) && !deadline.hasExpired() && first.state() == QProcess::Running)
        QTest::qWait(50);
    ASSERT_TRUE(hasStarted(first, name));

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.start(program, {QStringLiteral("--log-mood=great")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    QTest::qWait(200);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(30000));
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace palvine
