#pragma once

#include "Platform/Async/TaskHandle.h"

#include <QWidget>

namespace palvine {

class NativeNotifications;
class NativeToggle;
class NativeText;
class PalvineClient;

// How the application uses notifications, and push for this device on or off where the build can
// receive push. It shows and drives the shared notifications object; it stores nothing itself.
class NativeNotificationPreferences : public QWidget {
    Q_OBJECT
public:
    explicit NativeNotificationPreferences(PalvineClient* client, NativeNotifications* notifications = nullptr,
                                           QWidget* parent = nullptr);

    // The push switch; absent where the build cannot receive push.
    NativeToggle* pushSwitch() const { return m_switch; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    PalvineClient* m_client;
    NativeNotifications& m_notifications;
    NativeToggle* m_switch = nullptr;
    QWidget* m_failure;
    TaskHandle m_configure{this};
    TaskHandle m_change{this};
};

} // namespace palvine
