#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>

namespace {

class TerminationSignalsTest : public palvine::test::TemporaryHome {};

// True once the process has a handler for the signal (its "SigCgt" mask in /proc).
bool catches(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1u;
    }
    return false;
}

} // namespace

// Both programs end cleanly, with exit code 0, when asked to by SIGTERM or SIGINT.
TEST_F(TerminationSignalsTest, ProgramsExitCleanlyOnTerminationSignals)
{
    const QString build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    const QString programs[] = {build + QStringLiteral("/PalvineWidgetExtension/palvine-widgets"),
                                build + QStringLiteral("/PalvineMac/palvine")};
    for (const QString& program : programs) {
        for (const int signalNumber : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(program.toStdString() + " signal " + std::to_string(signalNumber));
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // An identifier of its own, so that no other running instance takes this launch over.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("CFBundleIdentifier"),
                               QStringLiteral("app.palvine.Test.T") +
                                   QString::number(QCoreApplication::applicationPid()));
            process.setProcessEnvironment(environment);
            process.start(program, {});
            ASSERT_TRUE(process.waitForStarted());
            // Signal only once the handler is in place; before that the signal would just kill it.
            const QDeadlineTimer deadline(30000);
            while (!catches(process.processId(), signalNumber) && !deadline.hasExpired() &&
                   process.state() == QProcess::Running)
                QTest::qWait(10);
            ASSERT_TRUE(catches(process.processId(), signalNumber));
            ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signalNumber), 0);
            ASSERT_TRUE(process.waitForFinished(30000));
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 0);
        }
    }
}
