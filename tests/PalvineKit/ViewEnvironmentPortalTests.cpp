#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "tests/support/ViewHarness.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QTest>

namespace palvine {
namespace {

// A stand-in for the desktop portal's settings interface on the test's private session bus: no
// portal runs in this sandbox.
class FakePortalSettings : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint scheme = 1;
    bool animations = false;

public slots:
    QDBusVariant Read(const QString& group, const QString& key)
    {
        if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(animations)));
    }
};

class ViewEnvironmentPortalTest : public test::ViewHarness {};

TEST_F(ViewEnvironmentPortalTest, SystemAppearanceReadsThePortal)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    // The portal stand-in has a connection of its own, as a real portal would.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("fake-portal"));
    FakePortalSettings portal;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    ViewEnvironment& env = ViewEnvironment::shared();
    // A connection of the view's own: the shared session connection holds signals back until the
    // application's event loop runs, which a test never starts.
    env.followDesktop(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("environment")));
    // The two settings are read with separate calls, which may answer in either order.
    for (int i = 0; i < 1000 && (env.colorScheme() != ColorScheme::dark || !env.reduceMotion()); ++i)
        QTest::qWait(10);
    EXPECT_EQ(env.colorScheme(), ColorScheme::dark);
    EXPECT_TRUE(env.reduceMotion()); // animations off on the desktop

    // Later changes arrive as the portal's SettingChanged signal; its delivery to a test process
    // (which never runs the application's event loop) is not reliable, so only the read is checked.
    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-portal"));
}

} // namespace
} // namespace palvine

#include "ViewEnvironmentPortalTests.moc"
