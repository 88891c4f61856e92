#pragma once

#include "PalvineKit/Shared/LifeIntents.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "Platform/Async/TaskHandle.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace palvine {

class MacAuxiliaryWindows;
class MacMainWindow;

// The application: its services, its main windows and what a later launch hands over. Main windows
// are made on demand; closing the last one keeps the application running.
class PalvineMacApp : public QObject {
    Q_OBJECT
public:
    explicit PalvineMacApp(std::unique_ptr<MacSessionServices> services, QObject* parent = nullptr);
    ~PalvineMacApp() override;

    // What launch() runs to bring back the stored session; the application model's restore when
    // one is given, else the sign-in session's own.
    void setRestoreSession(std::function<void()> restore) { m_restoreSession = std::move(restore); }
    MacSessionServices& services() const { return *m_services; }
    // What the settings command runs; without one the command is disabled.
    void setOpenSettings(std::function<void()> open) { m_openSettings = std::move(open); }
    bool canOpenSettings() const { return static_cast<bool>(m_openSettings); }
    void openSettings() const
    {
        if (m_openSettings)
            m_openSettings();
    }

    // The process-wide services of a desktop session: appearance from the desktop and the settings,
    // desktop notifications and the delegates that route them.
    static void startDesktopServices();

    // The first window at start; a stored session is checked meanwhile.
    void launch(const QStringList& arguments);
    // A further main window.
    MacMainWindow* openNewMainWindow();
    // Brings the main window forward (restored when minimised), or opens one.
    MacMainWindow* reopen();
    // The same with a route shown in the window it brings up.
    MacMainWindow* openMainWindow(const std::optional<QString>& route);
    // A later launch's arguments: its life intent is kept for the application, then a main window comes up.
    void handOver(const QStringList& arguments);

    QList<MacMainWindow*> mainWindows() const;
    // The focus and studio windows.
    MacAuxiliaryWindows& auxiliaryWindows() const { return *m_auxiliary; }
    // A window asked for by identifier: "main", "focus" (with the companion) or "studio".
    QWidget* openWindow(const QString& identifier, const QString& key = {});
    const std::optional<LifeIntentRequest>& pendingLifeIntent() const { return m_pendingLifeIntent; }

signals:
    void lifeIntentRequested(const palvine::LifeIntentRequest& request);

private:
    void takeLifeIntent(const QStringList& arguments);

    std::unique_ptr<MacSessionServices> m_services;
    MacAuxiliaryWindows* m_auxiliary;
    QList<QPointer<MacMainWindow>> m_windows;
    std::optional<LifeIntentRequest> m_pendingLifeIntent;
    TaskHandle m_restore{this};
    std::function<void()> m_restoreSession;
    std::function<void()> m_openSettings;
};

} // namespace palvine
