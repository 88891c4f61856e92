#include "PalvineTransport/Transport/PalvineClient.h"

#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Media/MediaSession.h"
#include "PalvineTransport/Media/NativeAccountMedia.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "PalvineTransport/Stores/NativeGameFilmLoader.h"
#include "PalvineTransport/Stores/NativeSnapshotStore.h"
#include "PalvineTransport/Transport/WishMemory.h"
#include "Platform/Log.h"
#include "Platform/StandardPaths.h"

#include <QDir>

#include <typeinfo>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logLocalAccount, "com.palvine.app", "Startup")

constexpr qint64 savedMediaLimit = 536'870'912;
constexpr qint64 savedPosterLimit = 104'857'600;

const char* typeName(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return typeid(caught).name();
    } catch (...) {
        return "unknown";
    }
}

void logFailure(const char* event, const std::exception_ptr& error)
{
    qCCritical(logLocalAccount).nospace() << event << ": " << typeName(error);
}

std::shared_ptr<MediaCache> openCache(const QString& name, qint64 limit, const std::optional<QString>& root)
{
    try {
        return std::make_shared<MediaCache>(name, limit, root);
    } catch (const std::exception& error) {
        qCWarning(logLocalAccount) << "saved_cache_unavailable" << error.what();
        return nullptr;
    }
}

void emptyCache(const std::shared_ptr<MediaCache>& cache)
{
    if (!cache)
        return;
    try {
        cache->clear();
    } catch (const std::exception&) {
        // A previous account's cache that cannot be emptied is left; the next clear tries again.
    }
}

} // namespace

void PalvineClient::setUpLocalStores(const Options& options)
{
    m_localStateRoot = options.localStateRoot;
    const QUrl origin = m_configuration.baseURL();
    m_accountMedia = std::make_shared<NativeAccountMedia>(
        origin, m_auth, std::make_shared<MediaSession>(MediaSession::Redirects::never, options.trustedCertificates),
        m_localStateRoot);
    m_gameFilms = std::make_shared<NativeGameFilmLoader>(QPointer<NetworkSession>(), options.trustedCertificates);
    m_media = std::make_shared<NativeMediaResolver>(origin, m_accountMedia, m_gameFilms);
    if (!m_snapshots)
        m_snapshots = std::make_shared<NativeSnapshotStore>(origin.toString(QUrl::FullyEncoded), m_localStateRoot, 1);
}

void PalvineClient::invalidateCapabilities()
{
    m_capabilityMemo.invalidate();
}

QCoro::Task<void> PalvineClient::activateLocalAccount(QString account)
{
    const std::optional<AuthUser>& user = m_auth->user();
    if (!user || user->id != account)
        co_return;
    if (m_localAccount == account)
        co_return;

    // Up to the first suspension: nobody sees the new account with an old epoch or old caches.
    const std::shared_ptr<MediaCache> previousMedia = m_savedMedia;
    const std::shared_ptr<MediaCache> previousPosters = m_savedPosters;
    m_wishes->forget(std::nullopt);
    const QUuid epoch = QUuid::createUuid();
    m_localEpoch = epoch;
    m_localAccount = account;
    const QString address = m_configuration.baseURL().toString(QUrl::FullyEncoded);
    m_savedMedia =
        openCache(QStringLiteral("saved-audio|") + account + u'|' + address, savedMediaLimit, m_localStateRoot);
    m_savedPosters =
        openCache(QStringLiteral("posters|") + account + u'|' + address, savedPosterLimit, m_localStateRoot);
    invalidateCapabilities();
    emptyCache(previousPosters);
    emptyCache(previousMedia);
    if (m_localEpoch != epoch)
        co_return;

    if (m_accountMedia) {
        try {
            m_accountMedia->activate(account);
        } catch (...) {
            logFailure("pet_media_activate_failed", std::current_exception());
        }
    }
    if (m_localEpoch != epoch || !m_snapshots)
        co_return;

    const QPointer<PalvineClient> self(this);
    const auto snapshots = m_snapshots;
    const qint64 clientBuild = m_configuration.clientBuild();
    co_await snapshots->activateAccount(account);
    std::optional<NativeCapabilities> stored;
    co_await snapshots->load(QStringLiteral("capabilities"), account, [&stored, clientBuild](const QByteArray& bytes) {
        NativeCapabilities capabilities = coding::decode<NativeCapabilities>(bytes, coding::wire);
        const bool compatible = capabilities.contractVersion == supportedContract &&
                                capabilities.minSupportedContract <= supportedContract &&
                                clientBuild >= capabilities.minClientBuild.value_or(1);
        if (compatible)
            stored = std::move(capabilities);
    });
    if (!self || self->m_localEpoch != epoch || !stored)
        co_return;
    self->m_capabilityMemo.seed(*stored, self->m_clock->wallNow());
}

QCoro::Task<void> PalvineClient::clearLocalAccount()
{
    const std::optional<QString> account = m_localAccount;
    const std::shared_ptr<MediaCache> previousMedia = std::exchange(m_savedMedia, nullptr);
    const std::shared_ptr<MediaCache> previousPosters = std::exchange(m_savedPosters, nullptr);
    m_wishes->forget(std::nullopt);
    m_localEpoch = QUuid::createUuid();
    m_localAccount.reset();
    invalidateCapabilities();

    if (m_accountMedia) {
        try {
            m_accountMedia->clear();
        } catch (...) {
            logFailure("pet_media_clear_failed", std::current_exception());
        }
    }
    const QPointer<PalvineClient> self(this);
    if (const auto snapshots = m_snapshots)
        co_await snapshots->clearAccount(account);
    emptyCache(previousPosters);
    emptyCache(previousMedia);
    try {
        const QString caches = StandardPaths::caches();
        QDir(caches + u'/' + QLatin1String(todayCacheFolder)).removeRecursively();
        QDir(caches + u'/' + QLatin1String(listCacheFolder)).removeRecursively();
    } catch (const std::exception&) {
        // No cache folder: nothing of the application's own caches to remove.
    }
}

} // namespace palvine
