#include "PalvineTransport/Media/NativeMediaResolver.h"

#include <gtest/gtest.h>

namespace palvine::test {
namespace {

using Route = NativeMediaResolver::Route;

TEST(MediaRoute, ClassifiesAddressesByPathAndOrigin)
{
    const QString key43(43, u'A');
    const QString media = QStringLiteral("/api/native/media/abc.");
    const std::optional<QUrl> service = QUrl(QStringLiteral("https://svc.example.com/"));
    const std::optional<QUrl> loopback = QUrl(QStringLiteral("http://localhost:8080/"));
    const std::optional<QUrl> plainOther = QUrl(QStringLiteral("http://svc.example.com/"));
    const struct {
        QString address;
        std::optional<QUrl> origin;
        Route route;
    } cases[] = {
        {QStringLiteral("https://svc.example.com") + media + key43, service, Route::account},
        {QStringLiteral("https://svc.example.com") + media + QString(42, u'A'), service, Route::refused},
        {QStringLiteral("https://svc.example.com") + media + QString(44, u'A'), service, Route::refused},
        {QStringLiteral("https://svc.example.com") + media + key43 + u'?', service, Route::refused},
        {QStringLiteral("https://svc.example.com") + media + key43 + QStringLiteral("#f"), service, Route::refused},
        // "/api/native/media/" is 18 characters; the key adds 44: paths of 2,066 and 2,067 characters.
        {QStringLiteral("https://svc.example.com/api/native/media/") + QString(2066 - 18 - 44, u'x') + u'.' + key43,
         service, Route::account},
        {QStringLiteral("https://svc.example.com/api/native/media/") + QString(2067 - 18 - 44, u'x') + u'.' + key43,
         service, Route::refused},
        {QStringLiteral("https://svc.example.com/api/pet-assets/a.png?v=2"), service, Route::account},
        {QStringLiteral("https://svc.example.com/api/pet-assets/"), service, Route::refused},
        {QStringLiteral("https://other.example.com/api/pet-assets/a.png"), service, Route::refused},
        {QStringLiteral("https://svc.example.com/api/explore/") + QString(64, u'e') + QStringLiteral("/clip"), service,
         Route::account},
        {QStringLiteral("https://svc.example.com/api/explore/") + QString(65, u'e') + QStringLiteral("/clip"), service,
         Route::refused},
        {QStringLiteral("https://svc.example.com/api/explore/e1/poster"), service, Route::refused},
        {QStringLiteral("https://svc.example.com:8443/api/pet-assets/a.png"), service, Route::refused},
        {QStringLiteral("https://cdn.example.net/covers/a.png"), service, Route::publicCDN},
        {QStringLiteral("https://user@cdn.example.net/covers/a.png"), service, Route::refused},
        {QStringLiteral("https://@cdn.example.net/covers/a.png"), service, Route::refused},
        {QStringLiteral("https://:@svc.example.com/api/pet-assets/a.png"), service, Route::refused},
        {QStringLiteral("https://user:pw@svc.example.com/api/pet-assets/a.png"), service, Route::refused},
        {QStringLiteral("http://localhost:8080/api/pet-assets/a.png"), loopback, Route::account},
        {QStringLiteral("http://svc.example.com/api/pet-assets/a.png"), plainOther, Route::refused},
        {QStringLiteral("http://localhost:8080/videos/rps/rock_1.mp4"), loopback, Route::publicGameFilm},
        {QStringLiteral("http://svc.example.com/videos/rps/rock_1.mp4"), plainOther, Route::refused},
        {QStringLiteral("https://svc.example.com/videos/rps/rock_1.mp4"), service, Route::publicCDN},
        {QStringLiteral("http://cdn.example.net/covers/a.png"), service, Route::refused},
        {QStringLiteral("ftp://cdn.example.net/a.png"), service, Route::refused},
        {QStringLiteral("/api/pet-assets/a.png"), service, Route::refused},
        {QStringLiteral("https://svc.example.com/api/pet-assets/a.png"), std::nullopt, Route::refused},
        {QStringLiteral("https://svc.example.com/covers/a.png"), std::nullopt, Route::publicCDN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NativeMediaResolver::route(QUrl(c.address), c.origin), c.route) << c.address.left(120).toStdString();
    }
}

} // namespace
} // namespace palvine::test
