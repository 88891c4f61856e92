#include "PalvineMac/Shell/MacSessionServices.h"

#include "PalvineModels/Core/APIConfiguration.h"
#include "PalvineModels/Core/NativeBuildCapabilities.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/BundleInfo.h"

namespace palvine {

namespace {

qint64 clientBuild()
{
    bool ok = false;
    const qint64 build = BundleInfo::string(QStringLiteral("CFBundleVersion")).value_or(QString()).toLongLong(&ok);
    return ok ? build : 0;
}

} // namespace

QString MacSessionServices::sessionStoreName(const AppConfiguration& configuration, const QString& bundleIdentifier,
                                             bool personalTeam)
{
    QString name = bundleIdentifier.isEmpty() ? QStringLiteral("app.palvine.mac.local") : bundleIdentifier;
    name += u'.' + configuration.environment;
    if (personalTeam)
        name += QStringLiteral(".personal.") + configuration.baseURL.toString(QUrl::FullyEncoded);
    return name + QStringLiteral(".session");
}

MacSessionServices::MacSessionServices(AppConfiguration configuration, std::shared_ptr<CredentialStore> store,
                                       QList<QSslCertificate> trustedCertificates)
    : m_configuration(std::move(configuration))
{
    if (!store) {
        store = std::make_shared<SystemCredentialStore>(sessionStoreName(
            m_configuration, BundleInfo::string(QStringLiteral("CFBundleIdentifier")).value_or(QString()),
            NativeBuildCapabilities::current().personalTeam()));
    }
    const APIConfiguration api(m_configuration.baseURL, clientBuild());
    m_auth = std::make_shared<AuthSession>(api, std::move(store), AuthSession::Options{trustedCertificates, {}});
    m_client = std::make_unique<PalvineClient>(api, m_auth, PalvineClient::Options{trustedCertificates, {}, {}, {}});
}

MacSessionServices::~MacSessionServices() = default;

} // namespace palvine
