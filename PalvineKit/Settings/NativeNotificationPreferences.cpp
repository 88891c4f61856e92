#include "PalvineKit/Settings/NativeNotificationPreferences.h"

#include "PalvineKit/Notifications/NativeNotifications.h"
#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeRows.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "PalvineModels/Core/NativeBuildCapabilities.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QVBoxLayout>

namespace palvine {

namespace {

QString text(const char* key)
{
    return NativeCopy::format(QString::fromLatin1(key), {}, NativeCopy::locale());
}

NativeText* detailLine(const QString& line, QWidget* parent)
{
    auto* label = new NativeText(line, NativeTypography(NativeTextRole::detail, true, 13), parent);
    label->setWraps(true);
    return label;
}

} // namespace

NativeNotificationPreferences::NativeNotificationPreferences(PalvineClient* client, NativeNotifications* notifications,
                                                             QWidget* parent)
    : QWidget(parent), m_client(client), m_notifications(notifications ? *notifications : NativeNotifications::shared())
{
    setObjectName(QStringLiteral("notifications.preferences"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* group =
        new NativeSettingsGroup(new NativeCardHeader(text("d.deviceChannel"), QStringLiteral("bell")), nullptr, this);
    group->content()->setContentsMargins(16, 16, 16, 16);
    group->content()->setSpacing(12);
    group->addRow(detailLine(text("d.notificationPrivacy"), group));
    if (!NativeBuildCapabilities::current().remoteNotifications()) {
        auto* unavailable = detailLine(text("d.pushUnavailable"), group);
        unavailable->setObjectName(QStringLiteral("notifications.unavailable"));
        group->addRow(unavailable);
    } else {
        m_switch = new NativeToggle(text("d.notificationSwitch"), std::nullopt, true, group);
        m_switch->setObjectName(QStringLiteral("notifications.switch"));
        // The switch stores nothing: it shows the registration once the notifications object changed it.
        connect(m_switch, &NativeToggle::clicked, this, [this](bool on) {
            m_switch->setChecked(m_notifications.registered());
            PalvineClient* client = m_client;
            NativeNotifications* notifications = &m_notifications;
            m_change.start([notifications, client, on](CancellationToken) {
                return on ? notifications->enable(client) : notifications->disable();
            });
        });
        group->addRow(m_switch);
    }
    m_failure = new QWidget(group);
    m_failure->setObjectName(QStringLiteral("notifications.failure"));
    new QVBoxLayout(m_failure);
    m_failure->layout()->setContentsMargins(0, 0, 0, 0);
    group->addRow(m_failure);
    column->addWidget(group);
    connect(&m_notifications, &NativeNotifications::changed, this, &NativeNotificationPreferences::refresh);
    refresh();
}

void NativeNotificationPreferences::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PalvineClient* client = m_client;
    NativeNotifications* notifications = &m_notifications;
    m_configure.start([notifications, client](CancellationToken) { return notifications->configure(client); });
}

void NativeNotificationPreferences::refresh()
{
    if (m_switch) {
        m_switch->setChecked(m_notifications.registered());
        m_switch->setEnabled(!m_notifications.busy());
    }
    QLayout* failure = m_failure->layout();
    while (QLayoutItem* item = failure->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<QString>& error = m_notifications.error();
    m_failure->setVisible(error.has_value());
    if (error)
        failure->addWidget(
            new NativeInlineFailure(*error, std::nullopt, NativeInlineFailure::Surface::inlineSurface, {}, m_failure));
}

} // namespace palvine
