#include "PalvineMac/MainWindow/MacMainWindowGroup.h"

#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacMainWindowRules.h"
#include "PalvineMac/MainWindow/MacRootView.h"
#include "PalvineMac/MainWindow/MacToolWindows.h"
#include "PalvineTransport/Transport/AuthSession.h"

#include <QGuiApplication>

namespace palvine {

MacMainWindowGroup::MacMainWindowGroup(MacAppModel& model, QObject* parent)
    : QObject(parent), m_model(model), m_toolWindows(new MacToolWindows(this))
{
    m_refreshTimer.setInterval(MacMainWindowRules::widgetRefreshSeconds * 1000);
    m_refreshTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_refreshTimer, &QTimer::timeout, this, &MacMainWindowGroup::refreshTick);
    connect(&m_model, &MacAppModel::changed, this, &MacMainWindowGroup::modelChanged);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { setApplicationActive(state == Qt::ApplicationActive); });
        m_applicationActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    }
    m_account = m_model.user() ? std::optional<QString>(m_model.user()->id) : std::nullopt;
    updateRefreshLoop();
}

MacMainWindowGroup::~MacMainWindowGroup() = default;

void MacMainWindowGroup::follow(AuthSession& auth)
{
    const auto apply = [this, &auth] {
        // The model's own restore applies the account it brings back.
        if (m_model.restoring())
            return;
        const std::optional<AuthUser>& user = auth.user();
        const std::optional<AuthUser>& current = m_model.user();
        // A user who has just given the consent that lets them in is applied again: the first apply
        // stopped short of loading their companions.
        const bool nowAdmitted = user && current && user->canEnterNativeApp() && !current->canEnterNativeApp();
        if (user && (!current || current->id != user->id || !m_model.authenticated() || nowAdmitted)) {
            m_accountTask.start(
                [model = &m_model, signedIn = *user](CancellationToken) { return model->applySignedIn(signedIn); });
        } else if (!user && m_model.authenticated()) {
            m_accountTask.start([model = &m_model](CancellationToken) { return model->signOut(false); });
        }
    };
    connect(&auth, &AuthSession::userChanged, this, apply);
    apply();
}

bool MacMainWindowGroup::setUpdateTarget(std::optional<JSONValue> target)
{
    if (!target) {
        m_model.requests().setUpdateTargetValue(std::nullopt);
        return true;
    }
    return m_model.setUpdateTarget(*target);
}

const std::optional<JSONValue>& MacMainWindowGroup::updateTarget() const
{
    return m_model.requests().updateTarget();
}

const std::optional<MacMainWindowGroup::NoteChatRequest>& MacMainWindowGroup::noteChatRequest() const
{
    return m_model.requests().noteChatRequest();
}

void MacMainWindowGroup::setNoteChatRequest(std::optional<NoteChatRequest> request)
{
    m_model.requests().setNoteChatRequest(std::move(request));
}

const std::optional<QUuid>& MacMainWindowGroup::notebookOpenRequest() const
{
    return m_model.requests().notebookOpenRequest();
}

void MacMainWindowGroup::requestNotebook()
{
    m_model.requests().requestNotebook();
}

void MacMainWindowGroup::attach(MacRootView* view)
{
    m_views.removeAll(nullptr);
    if (!m_views.contains(view))
        m_views.append(view);
    updateRefreshLoop();
}

void MacMainWindowGroup::detach(MacRootView* view)
{
    m_views.removeAll(view);
    m_views.removeAll(nullptr);
    updateRefreshLoop();
}

QList<MacRootView*> MacMainWindowGroup::views() const
{
    QList<MacRootView*> views;
    for (const QPointer<MacRootView>& view : m_views) {
        if (view)
            views.append(view.data());
    }
    return views;
}

void MacMainWindowGroup::bringForward(MacRootView* preferred)
{
    const QList<MacRootView*> open = views();
    MacRootView* chosen = preferred && open.contains(preferred) ? preferred : nullptr;
    for (MacRootView* view : open) {
        if (!chosen && view->window()->isActiveWindow())
            chosen = view;
    }
    if (!chosen && !open.isEmpty())
        chosen = open.first();
    if (!chosen) {
        if (m_opener)
            m_opener();
        return;
    }
    QWidget* window = chosen->window();
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void MacMainWindowGroup::setApplicationActive(bool active)
{
    if (m_applicationActive == active)
        return;
    m_applicationActive = active;
    // Once per activation of the application, not per window focus change.
    if (active) {
        m_foregroundTask.start(
            [model = &m_model](CancellationToken) { return model->refreshCapabilitiesInForeground(); });
    }
    updateRefreshLoop();
}

void MacMainWindowGroup::modelChanged()
{
    const std::optional<QString> account = m_model.user() ? std::optional<QString>(m_model.user()->id) : std::nullopt;
    if (account != m_account) {
        m_account = account;
        // Requests raised for one account are never carried out for the next.
        m_model.requests().clear();
        m_model.setFocusMemoriesRequest(std::nullopt);
        m_model.setGoodnightRequest(std::nullopt);
        m_model.setStudioCreatedRequest(std::nullopt);
        m_model.setCatalogRequest(false);
        m_toolWindows->closeToolbox(std::nullopt);
        emit changed();
    }
    updateRefreshLoop();
}

void MacMainWindowGroup::updateRefreshLoop()
{
    QStringList ids;
    for (const MacCompanion& companion : m_model.companions())
        ids.append(companion.id());
    const bool signedIn = m_model.user().has_value();
    const bool active = m_applicationActive && !views().isEmpty();
    const QString key =
        MacMainWindowRules::refreshKey({m_account, signedIn && !m_model.signedInAndSettled(), ids, active});
    if (key == m_refreshKey)
        return;
    m_refreshKey = key;
    m_refreshTimer.stop();
    if (active && m_model.signedInAndSettled()) {
        // A changed key starts the loop again, with one refresh at once.
        refreshTick();
        m_refreshTimer.start();
    }
}

void MacMainWindowGroup::refreshTick()
{
    ++m_refreshTicks;
    if (m_widgetRefresh)
        m_widgetRefresh();
}

} // namespace palvine
