#include "PalvineMac/SignIn/LoginView.h"
#include "PalvineMac/SignIn/MacLegalPage.h"

#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineMac/SignIn/MacSignInSurface.h"
#include "PalvineMac/SignIn/NativeSignInAgreement.h"
#include "PalvineMac/SignIn/NativeSignInFlow.h"
#include "PalvineMac/SignIn/NativeSignInForm.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QDesktopServices>
#include <QVBoxLayout>

namespace palvine {

namespace {

// The user to resume with: signed in, but still owing the age confirmation or the consent.
std::optional<AuthUser> pendingAccount(const AuthSession& auth)
{
    const std::optional<AuthUser>& user = auth.user();
    if (user && !user->canEnterNativeApp())
        return user;
    return std::nullopt;
}

} // namespace

QUrl LoginView::legalAddress(const QUrl& origin, bool privacy)
{
    return MacLegalPage::address(privacy ? MacLegalPage::Kind::privacy : MacLegalPage::Kind::terms, origin,
                                 NativeCopy::locale());
}

LoginView::LoginView(MacSessionServices& services, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("login.view"));
    // The window follows the session itself: a user who may enter replaces this view.
    m_flow = new NativeSignInFlow(std::make_shared<LiveNativeSignInService>(services.client()),
                                  pendingAccount(services.auth()), {}, {}, this);
    m_agreement = new NativeSignInAgreement;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(11);
    m_form = new NativeSignInForm(*m_flow, content);
    column->addWidget(m_form);
    const std::optional<QString>& configurationError = services.configuration().validationError;
    if (configurationError) {
        auto* failure = new NativeInlineFailure(*configurationError, std::nullopt,
                                                NativeInlineFailure::Surface::inlineSurface, {}, content);
        failure->setObjectName(QStringLiteral("login.failure"));
        column->addWidget(failure);
    }
    m_surface = new MacSignInSurface(services.configuration().baseURL, content, m_agreement, this);
    m_surface->setEnabled(!configurationError);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_surface);

    m_agreement->setOpenLink([this](const QUrl& url) {
        if (const auto page = MacSignInSurface::legalPage(url.toString()))
            emit m_surface->legalPageRequested(*page);
        else
            QDesktopServices::openUrl(url);
    });
    connect(m_surface, &MacSignInSurface::legalPageRequested, this, [this](MacSignInSurface::LegalPage page) {
        QDesktopServices::openUrl(legalAddress(m_surface->origin(), page == MacSignInSurface::LegalPage::privacy));
    });
    connect(m_agreement, &NativeSignInAgreement::acceptedChanged, m_flow, &NativeSignInFlow::setAcceptedAIDataUse);
    m_attention.setSingleShot(true);
    m_attention.setInterval(50);
    connect(&m_attention, &QTimer::timeout, m_surface, &MacSignInSurface::revealAgreement);
    connect(m_flow, &NativeSignInFlow::changed, this, &LoginView::update);
    update();
}

void LoginView::update()
{
    using Kind = NativeSignInFlow::Step::Kind;
    const NativeSignInFlow::Step& step = m_flow->step();
    m_surface->setGreeting(step.kind == Kind::start || step.kind == Kind::password);
    m_agreement->setAccepted(m_flow->acceptedAIDataUse());
    m_agreement->setNotice(m_flow->agreementNotice());
    m_agreement->setEnabled(!m_flow->busy());
    if (m_flow->agreementAttention() != m_agreementAttention) {
        m_agreementAttention = m_flow->agreementAttention();
        m_agreement->setAttention(m_agreementAttention);
        if (m_agreementAttention >= 1)
            m_attention.start(); // a newer raise within 50 ms restarts the wait
    }
}

} // namespace palvine
