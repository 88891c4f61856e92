#include "PalvineMac/Shell/MacMainWindow.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineMac/Shell/PalvineMacApp.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"

#include <QApplication>
#include <QUuid>
#include <gtest/gtest.h>

namespace palvine {

namespace {

std::unique_ptr<MacSessionServices> offlineServices()
{
    AppConfiguration configuration{QUrl(QStringLiteral("https://api.palvine.test/")), QStringLiteral("test"), {}};
    return std::make_unique<MacSessionServices>(
        configuration, std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-mac-test-") +
                                                               QUuid::createUuid().toString(QUuid::Id128)));
}

AuthUser user(bool canEnter)
{
    AuthUser user;
    user.id = QStringLiteral("user_ada");
    user.email = QStringLiteral("ada@example.com");
    if (canEnter) {
        user.ageConfirmedAt = QStringLiteral("2024-04-28T09:00:00Z");
        user.aiDataConsentAt = QStringLiteral("2026-11-02T10:00:00Z");
        user.aiDataConsentVersion = AuthUser::currentAIDataConsentVersion;
    }
    return user;
}

} // namespace

TEST(MacMainWindow, OpensTitledPalvine)
{
    const auto services = offlineServices();
    MacMainWindow window(*services);
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Palvine"));
}

TEST(MacMainWindow, TakesTheWorkspaceShapeOnceTheUserMayEnterAndTheFixedOneWhenSignedOut)
{
    const auto services = offlineServices();
    MacMainWindow window(*services);
    window.show();
    EXPECT_FALSE(window.signedInLayout());
    EXPECT_EQ(window.minimumSize(), MacMainWindow::signedOutSize);
    EXPECT_EQ(window.maximumSize(), MacMainWindow::signedOutSize);
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("login.view")), nullptr);

    // Still owing the consent: the sign-in stays.
    services->auth().setUser(user(false));
    QApplication::processEvents();
    EXPECT_FALSE(window.signedInLayout());
    EXPECT_EQ(window.size(), MacMainWindow::signedOutSize);

    services->auth().setUser(user(true));
    QApplication::processEvents();
    EXPECT_TRUE(window.signedInLayout());
    EXPECT_EQ(window.size(), MacMainWindow::signedInSize);
    EXPECT_EQ(window.minimumSize(), MacMainWindow::signedInMinimumSize);
    EXPECT_GT(window.maximumWidth(), 10000);
    EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("mac.root")), nullptr);

    // A size the user chose is kept while the shape stays.
    window.resize(1000, 760);
    services->auth().setUser(user(true));
    QApplication::processEvents();
    EXPECT_EQ(window.size(), QSize(1000, 760));

    services->auth().setUser(std::nullopt);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), MacMainWindow::signedOutSize);
    EXPECT_EQ(window.maximumSize(), MacMainWindow::signedOutSize);
}

TEST(PalvineMacApp, AHandOverRaisesTheOpenWindowOrOpensOneAndKeepsItsLifeIntent)
{
    QApplication::setQuitOnLastWindowClosed(false);
    PalvineMacApp app(offlineServices());
    app.launch({QStringLiteral("palvine")});
    ASSERT_EQ(app.mainWindows().size(), 1);
    MacMainWindow* first = app.mainWindows().first();
    first->showMinimized();

    app.handOver({QStringLiteral("palvine"), QStringLiteral("--log-mood=good")});
    EXPECT_EQ(app.mainWindows(), QList<MacMainWindow*>{first});
    EXPECT_FALSE(first->isMinimized());
    ASSERT_TRUE(app.pendingLifeIntent());
    EXPECT_EQ(app.pendingLifeIntent()->kind, LifeIntentRequest::Kind::logMood);
    EXPECT_EQ(app.pendingLifeIntent()->mood, IntentMood::good);

    // Closing the last window keeps the application; the next hand-over opens a new one.
    first->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.mainWindows().isEmpty());
    app.handOver({QStringLiteral("palvine")});
    ASSERT_EQ(app.mainWindows().size(), 1);
    EXPECT_TRUE(app.mainWindows().first()->isVisible());
}

} // namespace palvine
