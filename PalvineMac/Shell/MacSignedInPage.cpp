#include "PalvineMac/Shell/MacSignedInPage.h"

#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/AuthSession.h"

#include <QVBoxLayout>

namespace palvine {

MacSignedInPage::MacSignedInPage(MacSessionServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_title(new NativeText({}, NativeTypography(NativeTextRole::title), this))
{
    setObjectName(QStringLiteral("mac.signedIn"));
    m_title->setObjectName(QStringLiteral("mac.signedIn.title"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title, 0, Qt::AlignCenter);
    connect(&m_services.auth(), &AuthSession::userChanged, this, &MacSignedInPage::update);
    update();
}

void MacSignedInPage::update()
{
    const std::optional<AuthUser>& user = m_services.auth().user();
    m_title->setText(NativeCopy::format(QStringLiteral("mac.signedIn.title"),
                                        {{QStringLiteral("email"), user ? user->email : QString()}},
                                        NativeCopy::locale()));
}

} // namespace palvine
