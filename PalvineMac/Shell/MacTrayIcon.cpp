#include "PalvineMac/Shell/MacTrayIcon.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeSymbols.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacMainWindowGroup.h"
#include "PalvineMac/Shell/MacCommands.h"
#include "PalvineMac/Shell/MenuBarPanel.h"
#include "PalvineMac/Shell/PalvineMacApp.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace palvine {

MacTrayIcon::MacTrayIcon(PalvineMacApp& app, UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_app(app), m_defaults(defaults), m_menu(new QMenu), m_icon(new QSystemTrayIcon(this))
{
    m_menu->setObjectName(QStringLiteral("menubar.menu"));
    MacCommands::fill(m_menu, MacCommands::trayCommands(app));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(NativeSymbols::pixmap(QStringLiteral("heart.fill"), size,
                                             NativeCreationStyle::warmRed(ColorScheme::light), 1));
    m_icon->setIcon(icon);
    NativeLanguageModifier::applyNow(m_menu, [icon = m_icon] {
        icon->setToolTip(NativeCopy::text(QStringLiteral("mac.tray.title"), NativeCopy::locale()));
    });
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            togglePanel();
    });
    connect(&m_defaults, &UserDefaults::changed, this, [this](const QString& key) {
        if (key == visibleKey)
            applyVisibility();
    });
    applyVisibility();
}

MacTrayIcon::~MacTrayIcon()
{
    delete m_panel.data();
    delete m_menu;
}

MenuBarPanel* MacTrayIcon::panel()
{
    if (!m_panel) {
        QPointer<PalvineMacApp> owner(&m_app);
        MenuBarContent::Actions actions;
        actions.openMainWindow = [owner] {
            if (owner)
                owner->reopen();
        };
        actions.openSettings = [owner] {
            if (owner)
                owner->openSettings();
        };
        actions.quit = [] { QCoreApplication::quit(); };
        m_panel = new MenuBarPanel(m_app.services().windowGroup().model(), std::move(actions));
    }
    return m_panel;
}

void MacTrayIcon::togglePanel()
{
    panel()->toggle(m_icon->geometry());
}

bool MacTrayIcon::wanted() const
{
    return m_defaults.boolValue(visibleKey).value_or(true);
}

void MacTrayIcon::applyVisibility()
{
    m_icon->setVisible(wanted());
}

} // namespace palvine
