#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QSystemTrayIcon;

namespace palvine {

class MenuBarPanel;
class PalvineMacApp;
class UserDefaults;

// The application's icon in the desktop's tray: a click opens its panel, the context menu holds the
// tray's commands; shown while the user default "menuBarVisible" is on (absent counts as on). Where
// the desktop shows no tray, the same commands stay in every main window's menu bar.
class MacTrayIcon : public QObject {
    Q_OBJECT
public:
    static inline const QString visibleKey = QStringLiteral("menuBarVisible");

    MacTrayIcon(PalvineMacApp& app, UserDefaults& defaults, QObject* parent = nullptr);
    ~MacTrayIcon() override;

    bool wanted() const;
    QSystemTrayIcon* icon() const { return m_icon; }
    QMenu* menu() const { return m_menu; }
    // The panel, made on first use, shown next to the icon or hidden when it is showing.
    MenuBarPanel* panel();
    void togglePanel();

private:
    void applyVisibility();

    PalvineMacApp& m_app;
    UserDefaults& m_defaults;
    QPointer<MenuBarPanel> m_panel;
    QMenu* m_menu;
    QSystemTrayIcon* m_icon;
};

} // namespace palvine
