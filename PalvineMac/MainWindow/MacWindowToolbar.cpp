#include "PalvineMac/MainWindow/MacWindowToolbar.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativePopover.h"
#include "PalvineMac/MainWindow/MacMainWindowText.h"
#include "PalvineMac/MainWindow/MacToolbarPieces.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>

namespace palvine {

MacWindowToolbar::MacWindowToolbar(Actions actions, QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("window.toolbar"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MacWindowToolbar::setValues(const Values& values)
{
    if (m_built && values == m_values)
        return;
    m_values = values;
    rebuild();
    syncPlayPopover();
}

NativePopover* MacWindowToolbar::playPopover() const
{
    return m_playPopover;
}

void MacWindowToolbar::syncPlayPopover()
{
    const bool wanted = m_values.showsCompanion && m_values.playPresented && m_values.playAvailable;
    if (!wanted || !m_actions.playContent) {
        if (m_playPopover)
            m_playPopover->close();
        return;
    }
    if (m_playPopover)
        return;
    const QPointer<MacWindowToolbar> self(this);
    auto close = [self] {
        if (self && self->m_actions.setPlayPresented)
            self->m_actions.setPlayPresented(false);
    };
    m_playPopover = new NativePopover(m_actions.playContent(close), this);
    m_playPopover->setAttribute(Qt::WA_DeleteOnClose);
    // Closed from outside (a click elsewhere, Escape): play is no longer presented.
    connect(m_playPopover, &QObject::destroyed, this, [this] {
        // The popover is half destroyed by now: nothing may reach it through the pointer.
        m_playPopover = nullptr;
        if (m_values.playPresented && m_actions.setPlayPresented)
            m_actions.setPlayPresented(false);
    });
    if (QWidget* anchor = control(QStringLiteral("window.play")))
        m_playPopover->popup(anchor);
}

MacToolbarButton* MacWindowToolbar::control(const QString& identifier) const
{
    return findChild<MacToolbarButton*>(identifier);
}

MacToolbarButton* MacWindowToolbar::addControl(MacToolbarPanel* panel, const QString& identifier, const QString& title,
                                               const QString& symbol, bool on, int badge, std::function<void()> action)
{
    auto* button = new MacToolbarButton(title, symbol, panel);
    button->setObjectName(identifier);
    button->setCompact(m_values.compact);
    button->setOn(on);
    button->setBadge(badge);
    if (action)
        connect(button, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
    panel->add(button);
    return button;
}

void MacWindowToolbar::rebuild()
{
    m_built = true;
    // A control may be mid-click: old panels leave at the next turn of the event loop.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            for (QObject* child : old->findChildren<QObject*>())
                child->setObjectName(QString());
            old->deleteLater();
        }
        delete item;
    }
    const QString locale = NativeCopy::locale();
    const auto panel = [this] {
        auto* created = new MacToolbarPanel(this);
        m_layout->addWidget(created);
        // Shown at once, so the row's size counts it before the next turn of the event loop.
        created->show();
        return created;
    };
    if (!m_values.showsCompanion) {
        addControl(panel(), QStringLiteral("window.refresh"),
                   NativeCopy::text(QStringLiteral("shell.refresh_companions"), locale),
                   QStringLiteral("arrow.clockwise"), false, 0, m_actions.refresh);
        adjustSize();
        emit rebuilt();
        return;
    }
    if (m_values.callHome) {
        addControl(panel(), QStringLiteral("window.callHome"), m_values.callHomeTitle, QStringLiteral("house.and.flag"),
                   false, 0, m_actions.callHome);
    }
    MacToolbarPanel* room = panel();
    MacToolbarButton* play =
        addControl(room, QStringLiteral("window.play"), NativeCopy::text(QStringLiteral("e1.playTitle"), locale),
                   QStringLiteral("star"), m_values.playPresented, 0, [this] {
                       if (m_actions.setPlayPresented)
                           m_actions.setPlayPresented(!m_values.playPresented);
                   });
    play->setEnabled(m_values.playAvailable);
    MacToolbarButton* rooms =
        addControl(room, QStringLiteral("window.rooms"), localizedMacText(QStringLiteral("mac.toolbar.rooms")),
                   QStringLiteral("house"), false, 0, m_actions.rooms);
    rooms->setEnabled(m_values.showsConversation);
    MacToolbarButton* toolbox =
        addControl(room, QStringLiteral("window.toolbox"), localizedMacText(QStringLiteral("mac.toolbar.toolbox")),
                   QStringLiteral("briefcase"), m_values.toolboxPresented, 0, m_actions.toolbox);
    toolbox->setEnabled(m_values.toolboxAvailable);
    toolbox->setProperty("glows", m_values.toolboxGlows);

    MacToolbarPanel* desk = panel();
    if (m_values.desktopAvailable) {
        addControl(desk, QStringLiteral("window.desktop"), NativeCopy::text(QStringLiteral("desktop.title"), locale),
                   QStringLiteral("palvine.desktop"), m_desktopPresented, 0, [this] { toggleDesktop(); });
    }
    const QString messages = localizedMacText(QStringLiteral("mac.toolbar.messages"));
    MacToolbarButton* events = addControl(desk, QStringLiteral("window.events"), messages, QStringLiteral("bell"),
                                          m_eventsPresented, m_values.unread, [this] { toggleEvents(); });
    events->setAccessibleName(m_values.unread < 1 ? messages
                                                  : messages + QStringLiteral(", ") + QString::number(m_values.unread));

    if (m_values.showsConversation) {
        auto* conversation = addControl(panel(), QStringLiteral("window.conversation"),
                                        NativeCopy::text(QStringLiteral("r1.inspector"), locale),
                                        QStringLiteral("sidebar.right"), false, 0, m_actions.conversation);
        conversation->setPlainSymbol(13, [](const NativeEnvironmentValues&) { return NativeCreationStyle::white(); });
    }
    for (MacToolbarButton* button : findChildren<MacToolbarButton*>())
        button->parentWidget()->adjustSize();
    adjustSize();
    updateGeometry();
    update();
    emit rebuilt();
}

void MacWindowToolbar::toggleDesktop()
{
    if (!m_actions.desktopContent) {
        if (m_actions.desktop)
            m_actions.desktop();
        return;
    }
    showPopover(m_desktopPopover, m_desktopPresented, m_actions.desktopContent, QStringLiteral("window.desktop"));
}

void MacWindowToolbar::toggleEvents()
{
    if (!m_actions.eventsContent) {
        if (m_actions.events)
            m_actions.events();
        return;
    }
    showPopover(m_eventsPopover, m_eventsPresented, m_actions.eventsContent, QStringLiteral("window.events"));
}

void MacWindowToolbar::showPopover(QPointer<NativePopover>& popover, bool& presented, const PopoverContent& content,
                                   const QString& anchor)
{
    if (presented) {
        if (popover)
            popover->close();
        presented = false;
        rebuild();
        return;
    }
    presented = true;
    const QPointer<MacWindowToolbar> self(this);
    bool* flag = &presented;
    QPointer<NativePopover>* slot = &popover;
    auto close = [self, flag, slot] {
        if (!self)
            return;
        if (*slot)
            (*slot)->close();
    };
    popover = new NativePopover(content(close), this);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    connect(popover, &QObject::destroyed, this, [this, flag] {
        if (*flag) {
            *flag = false;
            rebuild();
        }
    });
    rebuild();
    if (QWidget* control = findChild<QWidget*>(anchor))
        popover->popup(control);
}

} // namespace palvine
