#include "PalvineMac/Shell/MacCommands.h"

#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineMac/Shell/MacMainWindow.h"
#include "PalvineMac/Shell/PalvineMacApp.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace palvine {

namespace {

std::function<QString()> text(const char* key)
{
    return [key = QString::fromLatin1(key)] { return NativeCopy::text(key, NativeCopy::locale()); };
}

bool always()
{
    return true;
}

MacCommand divider()
{
    return {};
}

MacCommand newWindow(PalvineMacApp& app)
{
    QPointer<PalvineMacApp> owner(&app);
    return {QStringLiteral("mac.command.newWindow"), text("native.newWindow"),
            QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N), always, [owner] {
                if (owner)
                    owner->openNewMainWindow();
            }};
}

MacCommand openMainWindow(PalvineMacApp& app)
{
    QPointer<PalvineMacApp> owner(&app);
    return {QStringLiteral("mac.command.openMainWindow"), text("shell.open_main_window"), QKeySequence(), always,
            [owner] {
                if (owner)
                    owner->reopen();
            }};
}

MacCommand settings(PalvineMacApp& app)
{
    QPointer<PalvineMacApp> owner(&app);
    return {QStringLiteral("mac.command.settings"), text("mac.settings"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
            [owner] { return owner && owner->canOpenSettings(); },
            [owner] {
                if (owner)
                    owner->openSettings();
            }};
}

MacCommand quit()
{
    return {QStringLiteral("mac.command.quit"), text("mac.quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), always,
            [] { QCoreApplication::quit(); }};
}

void addCommand(QMenu* menu, const MacCommand& command)
{
    if (command.id.isEmpty()) {
        menu->addSeparator();
        return;
    }
    auto* action = menu->addAction(command.label());
    action->setObjectName(command.id);
    action->setShortcut(command.shortcut);
    // Shortcuts work in the window, also while its menu is closed.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setEnabled(command.enabled());
    QObject::connect(action, &QAction::triggered, action, [command] {
        if (command.enabled())
            command.action();
    });
    QObject::connect(menu, &QMenu::aboutToShow, action, [action, command] {
        action->setText(command.label());
        action->setEnabled(command.enabled());
    });
}

} // namespace

QList<MacCommandMenu> MacCommands::menus(PalvineMacApp& app, QWidget* window)
{
    QPointer<QWidget> target(window);
    const MacCommand closeWindow{QStringLiteral("mac.command.closeWindow"), text("mac.closeWindow"),
                                 QKeySequence(Qt::CTRL | Qt::Key_W), [target] { return !target.isNull(); },
                                 [target] {
                                     if (target)
                                         target->close();
                                 }};
    const MacCommand fullScreen{QStringLiteral("mac.command.fullScreen"),
                                [target] {
                                    const char* key = target && target->isFullScreen() ? "shell.exit_fullscreen"
                                                                                       : "shell.enter_fullscreen";
                                    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
                                },
                                QKeySequence(Qt::Key_F11), [target] { return !target.isNull(); },
                                [target] {
                                    if (!target)
                                        return;
                                    if (target->isFullScreen())
                                        target->showNormal();
                                    else
                                        target->showFullScreen();
                                }};
    return {
        {QStringLiteral("mac.menu.file"),
         {newWindow(app), openMainWindow(app), divider(), settings(app), divider(), closeWindow, divider(), quit()}},
        {QStringLiteral("mac.menu.view"), {fullScreen}},
    };
}

QList<MacCommand> MacCommands::trayCommands(PalvineMacApp& app)
{
    return {openMainWindow(app), newWindow(app), settings(app), divider(), quit()};
}

void MacCommands::fill(QMenuBar* bar, const QList<MacCommandMenu>& menus)
{
    for (const MacCommandMenu& entry : menus) {
        QMenu* menu = bar->addMenu(NativeCopy::text(entry.titleKey, NativeCopy::locale()));
        menu->setObjectName(entry.titleKey);
        NativeLanguageModifier::apply(
            menu, [menu, key = entry.titleKey] { menu->setTitle(NativeCopy::text(key, NativeCopy::locale())); });
        fill(menu, entry.commands);
    }
}

void MacCommands::fill(QMenu* menu, const QList<MacCommand>& commands)
{
    for (const MacCommand& command : commands)
        addCommand(menu, command);
}

} // namespace palvine
