#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace palvine {

class PalvineMacApp;
class UserDefaults;

// The application's icon in the desktop's tray, with the tray's commands; shown while the user
// default "menuBarVisible" is on (absent counts as on). Where the desktop shows no tray, the same
// commands stay in every main window's menu bar.
class MacTrayIcon : public QObject {
    Q_OBJECT
public:
    static inline const QString visibleKey = QStringLiteral("menuBarVisible");

    MacTrayIcon(PalvineMacApp& app, UserDefaults& defaults, QObject* parent = nullptr);
    ~MacTrayIcon() override;

    bool wanted() const;
    QSystemTrayIcon* icon() const { return m_icon; }
    QMenu* menu() const { return m_menu; }

private:
    void applyVisibility();

    UserDefaults& m_defaults;
    QMenu* m_menu;
    QSystemTrayIcon* m_icon;
};

} // namespace palvine
