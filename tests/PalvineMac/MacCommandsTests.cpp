#include "PalvineMac/Shell/MacCommands.h"
#include "PalvineMac/Shell/MacMainWindow.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineMac/Shell/MacTrayIcon.h"
#include "PalvineMac/Shell/PalvineMacApp.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "Platform/UserDefaults.h"
#include "tests/support/TemporaryHome.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QUuid>

namespace palvine {

namespace {

std::unique_ptr<MacSessionServices> offlineServices()
{
    AppConfiguration configuration{QUrl(QStringLiteral("https://api.palvine.test/")), QStringLiteral("test"), {}};
    return std::make_unique<MacSessionServices>(
        configuration, std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-commands-test-") +
                                                               QUuid::createUuid().toString(QUuid::Id128)));
}

QAction* action(QWidget* root, const char* name)
{
    for (QAction* candidate : root->findChildren<QAction*>()) {
        if (candidate->objectName() == QLatin1String(name))
            return candidate;
    }
    return nullptr;
}

void settle()
{
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MacCommandsTest : public test::TemporaryHome {
protected:
    void SetUp() override
    {
        TemporaryHome::SetUp();
        QApplication::setQuitOnLastWindowClosed(false);
        app = std::make_unique<PalvineMacApp>(offlineServices());
        app->launch({QStringLiteral("palvine")});
        ASSERT_EQ(app->mainWindows().size(), 1);
        window = app->mainWindows().first();
    }

    void TearDown() override
    {
        app.reset();
        TemporaryHome::TearDown();
    }

    std::unique_ptr<PalvineMacApp> app;
    MacMainWindow* window = nullptr;
};

} // namespace

TEST_F(MacCommandsTest, EveryMainWindowHasTheMenusWithTheirLinuxShortcuts)
{
    const struct {
        const char* name;
        QKeySequence shortcut;
    } expected[] = {
        {"mac.command.newWindow", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N)},
        {"mac.command.openMainWindow", QKeySequence()},
        {"mac.command.settings", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {"mac.command.closeWindow", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {"mac.command.quit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"mac.command.fullScreen", QKeySequence(Qt::Key_F11)},
    };
    for (const auto& entry : expected) {
        SCOPED_TRACE(entry.name);
        QAction* found = action(window->menuBar(), entry.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->shortcut(), entry.shortcut);
        EXPECT_FALSE(found->text().isEmpty());
        EXPECT_NE(found->text(), QString::fromLatin1(entry.name));
    }
    const QList<QMenu*> menus = window->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->title(), QStringLiteral("File"));
    EXPECT_EQ(menus[1]->title(), QStringLiteral("View"));
}

TEST_F(MacCommandsTest, MenuTitlesFollowTheLanguageSetting)
{
    const QList<QMenu*> menus = window->menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(menus.size(), 2);
    UserDefaults& defaults = UserDefaults::standard();
    for (const QString language : {"fr", "ja"}) {
        defaults.setString(QStringLiteral("palvine.native.language"), language);
        EXPECT_EQ(menus[0]->title(), NativeCopy::text(QStringLiteral("mac.menu.file"), language));
        EXPECT_EQ(menus[1]->title(), NativeCopy::text(QStringLiteral("mac.menu.view"), language));
    }
    defaults.remove(QStringLiteral("palvine.native.language"));
    EXPECT_EQ(menus[0]->title(), NativeCopy::text(QStringLiteral("mac.menu.file"), NativeCopy::locale()));
}

TEST_F(MacCommandsTest, WindowCommandsActOnTheirOwnWindow)
{
    action(window->menuBar(), "mac.command.newWindow")->trigger();
    ASSERT_EQ(app->mainWindows().size(), 2);
    MacMainWindow* second = app->mainWindows().last();
    EXPECT_NE(action(second->menuBar(), "mac.command.closeWindow"), nullptr);

    QAction* fullScreen = action(second->menuBar(), "mac.command.fullScreen");
    fullScreen->trigger();
    EXPECT_TRUE(second->isFullScreen());
    EXPECT_FALSE(window->isFullScreen());
    // The label follows the window's state when the menu opens.
    emit qobject_cast<QMenu*>(fullScreen->parent())->aboutToShow();
    EXPECT_EQ(fullScreen->text(), QStringLiteral("Exit Full Screen"));

    action(second->menuBar(), "mac.command.closeWindow")->trigger();
    settle();
    EXPECT_EQ(app->mainWindows(), QList<MacMainWindow*>{window});
}

TEST_F(MacCommandsTest, TheTrayOffersTheSameCommandsAndFollowsItsSetting)
{
    UserDefaults defaults(path() + QStringLiteral("/tray.json"));
    MacTrayIcon tray(*app, defaults);
    EXPECT_TRUE(tray.wanted());
    QStringList names;
    for (QAction* entry : tray.menu()->actions()) {
        if (!entry->isSeparator())
            names.append(entry->objectName());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("mac.command.openMainWindow"), QStringLiteral("mac.command.newWindow"),
                                  QStringLiteral("mac.command.settings"), QStringLiteral("mac.command.quit")}));
    defaults.setBool(MacTrayIcon::visibleKey, false);
    EXPECT_FALSE(tray.wanted());
    EXPECT_FALSE(tray.icon()->isVisible());

    // Opening from the tray with every window closed brings a new one.
    window->close();
    settle();
    ASSERT_TRUE(app->mainWindows().isEmpty());
    action(tray.menu(), "mac.command.openMainWindow")->trigger();
    EXPECT_EQ(app->mainWindows().size(), 1);
}

} // namespace palvine
