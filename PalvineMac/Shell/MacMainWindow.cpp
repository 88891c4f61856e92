#include "PalvineMac/Shell/MacMainWindow.h"

#include "PalvineMac/MainWindow/MacRootView.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineMac/Shell/MacWindowRouter.h"
#include "PalvineMac/SignIn/LoginView.h"
#include "PalvineTransport/Transport/AuthSession.h"

#include <QStackedWidget>

namespace palvine {

MacMainWindow::MacMainWindow(MacSessionServices& services, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("mac.mainWindow"));
    setWindowTitle(QStringLiteral("Palvine"));
    MacWindowRouter::markMainWindow(this);
    setCentralWidget(m_pages);
    connect(&m_services.auth(), &AuthSession::userChanged, this, &MacMainWindow::showState);
    showState();
}

bool MacMainWindow::signedInLayout() const
{
    const std::optional<AuthUser>& user = m_services.auth().user();
    return user && user->canEnterNativeApp();
}

void MacMainWindow::showState()
{
    const bool signedIn = signedInLayout();
    const bool showsSignedIn = qobject_cast<MacRootView*>(m_content) != nullptr;
    if (!m_content || signedIn != showsSignedIn) {
        QWidget* next = nullptr;
        if (signedIn) {
            auto* root = new MacRootView(m_services.windowGroup(), {}, m_pages);
            connect(root, &MacRootView::windowRequested, this, &MacMainWindow::windowRequested);
            next = root;
        } else {
            next = new LoginView(m_services, m_pages);
        }
        m_pages->addWidget(next);
        m_pages->setCurrentWidget(next);
        if (m_content)
            m_content->deleteLater();
        m_content = next;
    }
    applySizing(signedIn);
    if (auto* root = qobject_cast<MacRootView*>(m_content)) {
        const std::optional<AuthUser>& user = m_services.auth().user();
        root->context().resetForAccount(user ? std::optional<QString>(user->id) : std::nullopt);
        MacWindowRouter::shared().registerMainWindow(this, root->context());
    }
}

void MacMainWindow::applySizing(bool signedIn)
{
    // A size the user chose since the last change of shape is kept.
    if (m_appliedSizing == signedIn)
        return;
    m_appliedSizing = signedIn;
    if (signedIn) {
        if (m_workspaceMaximum)
            setMaximumSize(*m_workspaceMaximum);
        setMinimumSize(signedInMinimumSize);
        resize(signedInSize);
    } else {
        m_workspaceMaximum = maximumSize();
        setMinimumSize(0, 0);
        resize(signedOutSize);
        setFixedSize(signedOutSize);
    }
}

} // namespace palvine
