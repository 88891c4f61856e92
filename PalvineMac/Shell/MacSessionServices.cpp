#include "PalvineMac/Shell/MacSessionServices.h"

#include "PalvineKit/Reminders/NativeTaskReminders.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacMainWindowGroup.h"
#include "PalvineMac/RoomView/RoomPlayback.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineRuntime/CompanionEngine.h"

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

MacMainWindowGroup& MacSessionServices::windowGroup()
{
    if (!m_windowGroup) {
        MacAppModel::Options options;
        options.configuration = m_configuration;
        options.client = m_client.get();
        options.taskReminders = &NativeTaskReminders::shared();
        options.signOutNotifications = MacAppModel::defaultSignOutNotifications(options.taskReminders);
        // The one playback core of the application, planned by the open companion's engine.
        m_model = RoomPlayback::makeModel(std::move(options)).model;
        m_windowGroup = std::make_unique<MacMainWindowGroup>(*m_model);
        m_windowGroup->follow(*m_auth);
    }
    return *m_windowGroup;
}

} // namespace palvine
