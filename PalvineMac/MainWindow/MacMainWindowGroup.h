#pragma once

#include "PalvineMac/AppModel/MacWindowRequests.h"
#include "PalvineModels/JSONValue.h"
#include "Platform/Async/TaskHandle.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>

namespace palvine {

class AuthSession;
class MacAppModel;
class MacRootView;
class MacToolWindows;

// What every main window shares: the application model, the requests a window carries out, the one
// toolbox, the one background refresh loop, and the windows themselves. Observed through changed().
class MacMainWindowGroup : public QObject {
    Q_OBJECT
public:
    using NoteChatRequest = MacWindowRequests::NoteChatRequest;

    explicit MacMainWindowGroup(MacAppModel& model, QObject* parent = nullptr);
    ~MacMainWindowGroup() override;

    MacAppModel& model() const { return m_model; }
    MacToolWindows& toolWindows() const { return *m_toolWindows; }

    // Brings the model's account in line with the sign-in session's signed-in user.
    void follow(AuthSession& auth);

    // The model's requests to the windows. Accepts a "companion" target naming a listed companion, or
    // a "create" target; no target clears it.
    bool setUpdateTarget(std::optional<JSONValue> target);
    const std::optional<JSONValue>& updateTarget() const;
    const std::optional<NoteChatRequest>& noteChatRequest() const;
    void setNoteChatRequest(std::optional<NoteChatRequest> request);
    const std::optional<QUuid>& notebookOpenRequest() const;
    void requestNotebook();

    // Main windows register while they exist; the first listed is the frontmost candidate.
    void attach(MacRootView* view);
    void detach(MacRootView* view);
    QList<MacRootView*> views() const;
    // Opens another main window when none can take a route (set by the shell).
    void setOpener(std::function<void()> opener) { m_opener = std::move(opener); }
    // Brings a main window forward: the given one, else the active one, else the first; opens one when none.
    void bringForward(MacRootView* preferred);

    // The one refresh loop of the application: runs while the application is active and someone is
    // signed in, every 120 seconds, whatever the number of windows.
    void setWidgetRefresh(std::function<void()> refresh) { m_widgetRefresh = std::move(refresh); }
    bool refreshLoopRunning() const { return m_refreshTimer.isActive(); }
    int refreshTicks() const { return m_refreshTicks; }
    void setApplicationActive(bool active);

signals:
    void changed();

private:
    void modelChanged();
    void updateRefreshLoop();
    void refreshTick();

    MacAppModel& m_model;
    MacToolWindows* m_toolWindows;
    std::optional<QString> m_account;
    QList<QPointer<MacRootView>> m_views;
    std::function<void()> m_opener;
    std::function<void()> m_widgetRefresh;
    QTimer m_refreshTimer;
    int m_refreshTicks = 0;
    bool m_applicationActive = false;
    QString m_refreshKey;
    TaskHandle m_accountTask{this};
    TaskHandle m_foregroundTask{this};
};

} // namespace palvine
