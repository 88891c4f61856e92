#include "PalvineTransport/Media/NativeMediaResolver.h"

#include "PalvineModels/Core/AddressUserInfo.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Media/NativeAccountMedia.h"
#include "PalvineTransport/Media/NativePublicMedia.h"
#include "PalvineTransport/Stores/NativeGameFilmLoader.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/PlatformError.h"

#include <QFile>
#include <QRegularExpression>

namespace palvine {

namespace {

constexpr qsizetype longestNativeMediaPath = 2066;

bool matchesWhole(const QRegularExpression& pattern, const QString& text)
{
    return pattern.match(text).hasMatch();
}

bool sameOrigin(const QUrl& address, const QUrl& origin)
{
    return address.scheme() == origin.scheme() && address.host() == origin.host() &&
           address.port(-1) == origin.port(-1);
}

bool isLoopbackHost(const QString& host)
{
    return host == QLatin1String("localhost") || host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") ||
           host == QLatin1String("[::1]");
}

bool isServiceMediaPath(const QUrl& address)
{
    static const QRegularExpression nativeMedia(
        QStringLiteral("\\A/api/native/media/[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]{43}\\z"));
    static const QRegularExpression exploreMedia(QStringLiteral("\\A/api/explore/[A-Za-z0-9_-]{1,64}/(cover|clip)\\z"));
    static const QString petAssets = QStringLiteral("/api/pet-assets/");
    const QString path = address.path(QUrl::FullyDecoded);
    const bool plain = !address.hasQuery() && !address.hasFragment();
    if (path.startsWith(petAssets) && path.size() > petAssets.size())
        return true;
    if (plain && path.size() <= longestNativeMediaPath && matchesWhole(nativeMedia, path))
        return true;
    return plain && matchesWhole(exploreMedia, path);
}

} // namespace

QCoro::Task<void> NativeResolvedMedia::end(NativeResolvedMedia media)
{
    if (media.finish)
        co_await media.finish();
}

std::function<QCoro::Task<void>()> NativeResolvedMedia::finishing(std::function<void()> work)
{
    return [work = std::move(work)]() -> QCoro::Task<void> {
        work();
        co_return;
    };
}

NativeMediaResolver::NativeMediaResolver(std::optional<QUrl> origin, std::shared_ptr<NativeAccountMedia> accountMedia,
                                         std::shared_ptr<NativeGameFilmLoader> gameFilms)
    : m_origin(std::move(origin)), m_accountMedia(std::move(accountMedia)), m_gameFilms(std::move(gameFilms))
{
}

NativeMediaResolver::Route NativeMediaResolver::route(const QUrl& address, const std::optional<QUrl>& origin)
{
    if (hasUserInfo(address))
        return Route::refused;
    const QString scheme = address.scheme();
    if (origin && sameOrigin(address, *origin) && isServiceMediaPath(address)) {
        if (scheme == QLatin1String("https"))
            return Route::account;
        if (scheme == QLatin1String("http") && isLoopbackHost(address.host()))
            return Route::account;
    }
    if (scheme == QLatin1String("http") && origin && NativeGameFilmLoader::isAllowed(address, *origin))
        return Route::publicGameFilm;
    if (scheme == QLatin1String("https"))
        return address.path(QUrl::FullyDecoded).startsWith(QLatin1String("/api/")) ? Route::refused : Route::publicCDN;
    return Route::refused;
}

QCoro::Task<NativeResolvedMedia> NativeMediaResolver::resolve(QUrl address, CancellationToken token) const
{
    return resolveWith(*this, std::move(address), std::move(token));
}

QCoro::Task<QByteArray> NativeMediaResolver::data(QUrl address, CancellationToken token) const
{
    return dataWith(*this, std::move(address), std::move(token));
}

QCoro::Task<NativeResolvedMedia> NativeMediaResolver::resolveWith(NativeMediaResolver resolver, QUrl address,
                                                                  CancellationToken token)
{
    switch (route(address, resolver.m_origin)) {
    case Route::account:
        if (!resolver.m_accountMedia)
            throw PalvineError::unauthenticated();
        co_return co_await resolver.m_accountMedia->resolve(address, token);
    case Route::publicGameFilm: {
        if (!resolver.m_origin || !resolver.m_gameFilms)
            throw PalvineError::invalidResponse();
        QString file = co_await resolver.m_gameFilms->file(address, *resolver.m_origin, token);
        co_return NativeResolvedMedia{std::move(file), NativeResolvedMedia::finishing([] {})};
    }
    case Route::publicCDN: {
        NativePublicMedia& publicMedia = NativePublicMedia::shared();
        QString file = co_await publicMedia.acquire(address, token);
        const QPointer<NativePublicMedia> store(&publicMedia);
        co_return NativeResolvedMedia{std::move(file), NativeResolvedMedia::finishing([store, address] {
                                          if (store)
                                              store->release(address);
                                      })};
    }
    case Route::refused:
        break;
    }
    throw PalvineError::invalidResponse();
}

QCoro::Task<QByteArray> NativeMediaResolver::dataWith(NativeMediaResolver resolver, QUrl address,
                                                      CancellationToken token)
{
    NativeResolvedMedia media = co_await resolver.resolve(address, token);
    QByteArray bytes;
    bool readable = false;
    {
        QFile file(media.file);
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            readable = file.error() == QFileDevice::NoError;
        }
    }
    co_await media.finish();
    if (!readable)
        throw PlatformError(QStringLiteral("media file cannot be read: %1").arg(media.file));
    token.checkCancelled();
    co_return bytes;
}

} // namespace palvine
