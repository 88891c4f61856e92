#pragma once

#include "PalvineTransport/Media/NativeResolvedMedia.h"
#include "Platform/Async/CancellationToken.h"

#include <QByteArray>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace palvine {

class NativeAccountMedia;
class NativeGameFilmLoader;

// Turns a media address handed out by the service into a local file with its finish action. The route
// rule decides, from the address and the service origin alone, which source may fetch it; nothing else
// is fetched. A plain value: copies share the account media store and the game film loader.
class NativeMediaResolver {
public:
    enum class Route {
        account,
        publicGameFilm,
        publicCDN,
        refused,
    };

    // No origin and no account media: reaches public media only.
    NativeMediaResolver() = default;
    NativeMediaResolver(std::optional<QUrl> origin, std::shared_ptr<NativeAccountMedia> accountMedia,
                        std::shared_ptr<NativeGameFilmLoader> gameFilms);

    const std::optional<QUrl>& origin() const { return m_origin; }
    const std::shared_ptr<NativeAccountMedia>& accountMedia() const { return m_accountMedia; }
    const std::shared_ptr<NativeGameFilmLoader>& gameFilms() const { return m_gameFilms; }

    // Pure; needs no resolver.
    static Route route(const QUrl& address, const std::optional<QUrl>& origin);

    // Throws PalvineError::invalidResponse for a refused address, PalvineError::unauthenticated for an
    // account address without an account media store, and the chosen source's failures unchanged.
    QCoro::Task<NativeResolvedMedia> resolve(QUrl address, CancellationToken token = {}) const;
    // Resolves, reads the whole file and finishes (also when the read fails).
    QCoro::Task<QByteArray> data(QUrl address, CancellationToken token = {}) const;

private:
    static QCoro::Task<NativeResolvedMedia> resolveWith(NativeMediaResolver resolver, QUrl address,
                                                        CancellationToken token);
    static QCoro::Task<QByteArray> dataWith(NativeMediaResolver resolver, QUrl address, CancellationToken token);

    std::optional<QUrl> m_origin;
    std::shared_ptr<NativeAccountMedia> m_accountMedia;
    std::shared_ptr<NativeGameFilmLoader> m_gameFilms;
};

} // namespace palvine
