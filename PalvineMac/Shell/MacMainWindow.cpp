#include "PalvineMac/Shell/MacMainWindow.h"

#include "PalvineMac/MainWindow/MacRootView.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineMac/SignIn/LoginView.h"
#include "PalvineTransport/Transport/AuthSession.h"

#include <QStackedWidget>

namespace palvine {

MacMainWindow::MacMainWindow(MacSessionServices& services, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("mac.mainWindow"));
    setWindowTitle(QStringLiteral("Palvine"));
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
        QWidget* next = signedIn ? static_cast<QWidget*>(new MacRootView(m_services.windowGroup(), {}, m_pages))
                                 : static_cast<QWidget*>(new LoginView(m_services, m_pages));
        m_pages->addWidget(next);
        m_pages->setCurrentWidget(next);
        if (m_content)
            m_content->deleteLater();
        m_content = next;
    }
    applySizing(signedIn);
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
