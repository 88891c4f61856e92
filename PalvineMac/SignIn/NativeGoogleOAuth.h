#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace palvine {

// The pure half of signing in with Google: the authorization-code flow with PKCE (S256). One value
// per attempt, with a fresh verifier, state and nonce. The provider's addresses are settings; the
// redirect goes to a loopback address of this machine (RFC 8252), where the system browser lands.
struct NativeGoogleOAuth {
    enum class Failure { canceled, refused, mismatch };
    struct Error : std::runtime_error {
        explicit Error(Failure failure) : std::runtime_error("google sign-in failed"), failure(failure) {}
        Failure failure;
    };

    struct Endpoints {
        QUrl authorization;
        QUrl token;
    };
    // The provider's published addresses; dev builds may point them elsewhere through the bundle
    // information keys "PalvineGoogleAuthorizationEndpoint" and "PalvineGoogleTokenEndpoint".
    static Endpoints endpoints();
    static inline const QString clientIDSuffix = QStringLiteral(".apps.googleusercontent.com");
    static inline const QString redirectPath = QStringLiteral("/oauth2redirect");

    NativeGoogleOAuth(QString clientID, QUrl redirectURI);

    QString clientID;
    QString verifier;
    QString state;
    QString nonce;
    QUrl redirectURI;

    bool operator==(const NativeGoogleOAuth&) const = default;

    // The reversed client identifier; absent when the identifier is not of the provider's form.
    static std::optional<QString> callbackScheme(const QString& clientID);
    // 32 secure random bytes in base64url without padding: 43 characters.
    static QString randomValue();
    QString codeChallenge() const;
    QUrl authorizationURL(const QUrl& endpoint) const;
    // The code of a redirect that belongs to this attempt; throws Error otherwise.
    QString authorizationCode(const QUrl& callback) const;
    QNetworkRequest tokenRequest(const QUrl& endpoint) const;
    QByteArray tokenBody(const QString& code) const;
    // The answer's non-empty "id_token"; throws Error(refused) otherwise.
    static QString idToken(const QByteArray& body);

    // Query and form encoding: letters, digits and "-._~:/" stay; everything else is escaped.
    static QString encode(const QString& text);
};

} // namespace palvine
