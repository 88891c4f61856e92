#include "PalvineMac/Shell/PalvineMacApp.h"

#include "PalvineKit/Notifications/NativeNotifications.h"
#include "PalvineKit/Reminders/NativeTaskReminders.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacMainWindowGroup.h"
#include "PalvineMac/MainWindow/MacRootView.h"
#include "PalvineMac/Permissions/MacPermissionQuestion.h"
#include "PalvineMac/Shell/MacAuxiliaryWindows.h"
#include "PalvineMac/Shell/MacCommands.h"
#include "PalvineMac/Shell/MacMainWindow.h"
#include "PalvineMac/Shell/MacWindowRouter.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "Platform/Notifications/DesktopNotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <QApplication>
#include <QLoggingCategory>

namespace palvine {

namespace {
Q_LOGGING_CATEGORY(shellLog, "palvine.shell.app")
} // namespace

PalvineMacApp::PalvineMacApp(std::unique_ptr<MacSessionServices> services, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_auxiliary(new MacAuxiliaryWindows(m_services->windowGroup().model(), [this] { reopen(); }, this))
{
    m_services->windowGroup().setOpener([this] { openNewMainWindow(); });
}

PalvineMacApp::~PalvineMacApp()
{
    // The auxiliary windows go while the model they show is still there.
    delete m_auxiliary;
    for (const QPointer<MacMainWindow>& window : m_windows)
        delete window.data();
}

void PalvineMacApp::startDesktopServices()
{
    ViewEnvironment::shared().followDesktop();
    ViewEnvironment::shared().followSettings(UserDefaults::standard());
    auto notifications = std::make_shared<DesktopNotificationCenter>(UserDefaults::standard());
    // The desktop has no permission prompt of its own: the application asks the question.
    notifications->setPermissionPrompt(MacPermissionQuestion::notificationsPrompt());
    UserNotificationCenter::setShared(std::move(notifications));
    NativeNotifications::shared().start();
    NativeTaskReminders::shared().installNotificationDelegate();
}

void PalvineMacApp::launch(const QStringList& arguments)
{
    takeLifeIntent(arguments);
    openNewMainWindow();
    // A build without a usable service address never contacts a service.
    if (m_services->configuration().validationError)
        return;
    if (m_restoreSession) {
        m_restoreSession();
        return;
    }
    AuthSession* auth = &m_services->auth();
    m_restore.start([auth](CancellationToken token) { return auth->restore(std::move(token)); });
}

QList<MacMainWindow*> PalvineMacApp::mainWindows() const
{
    QList<MacMainWindow*> windows;
    for (const QPointer<MacMainWindow>& window : m_windows) {
        if (window)
            windows.append(window.data());
    }
    return windows;
}

MacMainWindow* PalvineMacApp::openNewMainWindow()
{
    auto* window = new MacMainWindow(*m_services);
    window->setAttribute(Qt::WA_DeleteOnClose);
    MacCommands::fill(window->menuBar(), MacCommands::menus(*this, window));
    connect(window, &MacMainWindow::windowRequested, this,
            [this](const QString& identifier, const QString& key) { openWindow(identifier, key); });
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    window->show();
    return window;
}

QWidget* PalvineMacApp::openWindow(const QString& identifier, const QString& key)
{
    if (identifier == QLatin1String("main"))
        return openNewMainWindow();
    return m_auxiliary->open(identifier, key);
}

MacMainWindow* PalvineMacApp::reopen()
{
    return openMainWindow(std::nullopt);
}

MacMainWindow* PalvineMacApp::openMainWindow(const std::optional<QString>& route)
{
    MacMainWindow* opened = nullptr;
    QWidget* chosen = MacWindowRouter::shared().openMainWindow(route, nullptr, QApplication::topLevelWidgets(),
                                                               [this, &opened] { opened = openNewMainWindow(); });
    if (opened)
        return opened;
    return qobject_cast<MacMainWindow*>(chosen);
}

void PalvineMacApp::handOver(const QStringList& arguments)
{
    takeLifeIntent(arguments);
    MacMainWindow* window = reopen();
    // An address handed over by a later launch goes to the main window, which checks it first.
    if (auto* root = window ? window->findChild<MacRootView*>() : nullptr) {
        for (const QString& argument : arguments.mid(1)) {
            if (argument.startsWith(QLatin1String("palvine:"), Qt::CaseInsensitive))
                root->openURL(argument);
        }
    }
}

void PalvineMacApp::takeLifeIntent(const QStringList& arguments)
{
    // The program name comes first, as in any argument list.
    const std::optional<LifeIntentRequest> request = LifeIntents::fromArguments(arguments.mid(1));
    if (!request)
        return;
    qCInfo(shellLog) << "life intent received kind=" << int(request->kind);
    m_pendingLifeIntent = request;
    // Queued in the signed-in account's inbox (or for whoever signs in next), where the application
    // reads it; a full or unwritable inbox refuses it and nothing is queued.
    try {
        LifeIntents::perform(*request, [this](const LifeIntentRequest& queued) {
            m_services->windowGroup().model().lifeIntents().enqueue(queued);
        });
    } catch (const std::exception& error) {
        qCWarning(shellLog) << "life intent refused:" << error.what();
    }
    emit lifeIntentRequested(*request);
}

} // namespace palvine
