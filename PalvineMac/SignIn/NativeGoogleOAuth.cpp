#include "PalvineMac/SignIn/NativeGoogleOAuth.h"

#include "PalvineModels/JSONValue.h"
#include "Platform/BundleInfo.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace palvine {

namespace {

QString base64url(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QUrl setting(const char* key, const char* published)
{
    const std::optional<QString> configured = BundleInfo::string(QString::fromLatin1(key));
    return QUrl(configured && !configured->isEmpty() ? *configured : QString::fromLatin1(published));
}

} // namespace

NativeGoogleOAuth::Endpoints NativeGoogleOAuth::endpoints()
{
    return {setting("PalvineGoogleAuthorizationEndpoint", "https://accounts.google.com/o/oauth2/v2/auth"),
            setting("PalvineGoogleTokenEndpoint", "https://oauth2.googleapis.com/token")};
}

NativeGoogleOAuth::NativeGoogleOAuth(QString clientID, QUrl redirectURI)
    : clientID(std::move(clientID)), verifier(randomValue()), state(randomValue()), nonce(randomValue()),
      redirectURI(std::move(redirectURI))
{
}

std::optional<QString> NativeGoogleOAuth::callbackScheme(const QString& clientID)
{
    if (!clientID.endsWith(clientIDSuffix) || clientID.size() <= clientIDSuffix.size())
        return std::nullopt;
    for (const QChar character : clientID) {
        if (!character.isLetterOrNumber() && character != QLatin1Char('-') && character != QLatin1Char('.'))
            return std::nullopt;
    }
    QStringList labels = clientIDSuffix.mid(1).split(QLatin1Char('.'));
    std::reverse(labels.begin(), labels.end());
    return labels.join(QLatin1Char('.')) + QLatin1Char('.') + clientID.left(clientID.size() - clientIDSuffix.size());
}

QString NativeGoogleOAuth::randomValue()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return base64url(bytes);
}

QString NativeGoogleOAuth::codeChallenge() const
{
    return base64url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QString NativeGoogleOAuth::encode(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, ":/"));
}

QUrl NativeGoogleOAuth::authorizationURL(const QUrl& endpoint) const
{
    const QList<QPair<QString, QString>> items{
        {QStringLiteral("client_id"), clientID},
        {QStringLiteral("redirect_uri"), redirectURI.toString(QUrl::FullyEncoded)},
        {QStringLiteral("response_type"), QStringLiteral("code")},
        {QStringLiteral("scope"), QStringLiteral("openid email profile")},
        {QStringLiteral("code_challenge"), codeChallenge()},
        {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
        {QStringLiteral("state"), state},
        {QStringLiteral("nonce"), nonce},
        {QStringLiteral("prompt"), QStringLiteral("select_account")},
    };
    QStringList pairs;
    for (const auto& [name, value] : items)
        pairs.append(encode(name) + QLatin1Char('=') + encode(value));
    QUrl url(endpoint);
    url.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

QString NativeGoogleOAuth::authorizationCode(const QUrl& callback) const
{
    // The loopback listener answers only its own address and path; the state ties it to this attempt.
    if (callback.path() != redirectPath)
        throw Error(Failure::mismatch);
    const QUrlQuery query(callback);
    const auto first = [&query](const QString& name) -> std::optional<QString> {
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (key == name)
                return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
        }
        return std::nullopt;
    };
    if (first(QStringLiteral("state")) != state)
        throw Error(Failure::mismatch);
    if (first(QStringLiteral("error")) == QStringLiteral("access_denied"))
        throw Error(Failure::canceled);
    const std::optional<QString> code = first(QStringLiteral("code"));
    if (!code)
        throw Error(Failure::refused);
    return *code;
}

QNetworkRequest NativeGoogleOAuth::tokenRequest(const QUrl& endpoint) const
{
    QNetworkRequest request(endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(60'000);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

QByteArray NativeGoogleOAuth::tokenBody(const QString& code) const
{
    const QList<QPair<QString, QString>> items{
        {QStringLiteral("client_id"), clientID},
        {QStringLiteral("code"), code},
        {QStringLiteral("code_verifier"), verifier},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("redirect_uri"), redirectURI.toString(QUrl::FullyEncoded)},
    };
    QStringList pairs;
    for (const auto& [name, value] : items)
        pairs.append(encode(name) + QLatin1Char('=') + encode(value));
    return pairs.join(QLatin1Char('&')).replace(QLatin1Char('+'), QStringLiteral("%2B")).toUtf8();
}

QString NativeGoogleOAuth::idToken(const QByteArray& body)
{
    const std::optional<JSONValue> document = JSONValue::decodeIfValid(body);
    if (!document || !document->qt().isObject() || document->qt().toObject().isEmpty())
        throw Error(Failure::refused);
    const QJsonValue token = document->qt().toObject().value(QStringLiteral("id_token"));
    if (!token.isString() || token.toString().isEmpty())
        throw Error(Failure::refused);
    return token.toString();
}

} // namespace palvine
