#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

namespace palvine {

class PalvineMacApp;

// One command of the menus: its label key, shortcut, enabling rule and action. Labels and enabled
// states are computed each time a menu opens, never stored.
struct MacCommand {
    QString id; // the action's objectName
    std::function<QString()> label;
    QKeySequence shortcut;
    std::function<bool()> enabled;
    std::function<void()> action;
};

struct MacCommandMenu {
    QString titleKey;
    QList<MacCommand> commands; // an empty id is a divider
};

// The one command model of the application: every main window's menu bar and the tray's menu are
// built from it.
class MacCommands {
public:
    MacCommands() = delete;

    // The menus of a main window; `window` is the window the window commands act on.
    static QList<MacCommandMenu> menus(PalvineMacApp& app, QWidget* window);
    // The tray's items: the same commands as the menu bar's, those that need no window.
    static QList<MacCommand> trayCommands(PalvineMacApp& app);

    // Fills a menu bar (or a menu) with actions that re-read their labels and enabled states each
    // time their menu opens.
    static void fill(QMenuBar* bar, const QList<MacCommandMenu>& menus);
    static void fill(QMenu* menu, const QList<MacCommand>& commands);
};

} // namespace palvine
