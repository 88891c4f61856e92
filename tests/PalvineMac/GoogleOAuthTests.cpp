#include "PalvineMac/SignIn/NativeGoogleOAuth.h"

#include <QRegularExpression>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace palvine {
namespace {

using Failure = NativeGoogleOAuth::Failure;

const QString clientID = QStringLiteral("123-abc.apps.googleusercontent.com");

NativeGoogleOAuth attempt()
{
    return NativeGoogleOAuth(clientID, QUrl(QStringLiteral("http://127.0.0.1:4711/oauth2redirect")));
}

TEST(GoogleOAuth, OnlyTheProvidersClientIdentifiersHaveACallbackScheme)
{
    const struct {
        const char* id;
        const char* scheme; // nullptr: none
    } cases[] = {
        {"123-abc.apps.googleusercontent.com", "com.googleusercontent.apps.123-abc"},
        {".apps.googleusercontent.com", nullptr},
        {"123 abc.apps.googleusercontent.com", nullptr},
        {"123_abc.apps.googleusercontent.com", nullptr},
        {"123-abc.apps.example.com", nullptr},
        {"ümlaut٣.apps.googleusercontent.com", "com.googleusercontent.apps.ümlaut٣"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.id);
        const std::optional<QString> scheme = NativeGoogleOAuth::callbackScheme(QString::fromUtf8(entry.id));
        EXPECT_EQ(scheme.has_value(), entry.scheme != nullptr);
        if (entry.scheme && scheme) {
            EXPECT_EQ(*scheme, QString::fromUtf8(entry.scheme));
        }
    }
}

TEST(GoogleOAuth, RandomValuesAndChallengesAreFortyThreeURLSafeCharacters)
{
    static const QRegularExpression urlSafe(QStringLiteral("\\A[A-Za-z0-9_-]{43}\\z"));
    const NativeGoogleOAuth first = attempt();
    const NativeGoogleOAuth second = attempt();
    for (const QString& value : {first.verifier, first.state, first.nonce, first.codeChallenge()})
        EXPECT_TRUE(urlSafe.match(value).hasMatch()) << value.toStdString();
    EXPECT_NE(first.verifier, second.verifier);
    EXPECT_NE(first.state, first.nonce);
    // RFC 7636, appendix B.
    NativeGoogleOAuth known = attempt();
    known.verifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
    EXPECT_EQ(known.codeChallenge(), QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
}

TEST(GoogleOAuth, TheAuthorizationAddressCarriesItsNineItemsInOrder)
{
    const NativeGoogleOAuth oauth = attempt();
    const QUrl url = oauth.authorizationURL(QUrl(QStringLiteral("https://provider.example/auth")));
    const QString query = url.query(QUrl::FullyEncoded);
    QStringList names;
    for (const QString& pair : query.split(QLatin1Char('&')))
        names.append(pair.section(QLatin1Char('='), 0, 0));
    EXPECT_EQ(names, (QStringList{"client_id", "redirect_uri", "response_type", "scope", "code_challenge",
                                  "code_challenge_method", "state", "nonce", "prompt"}));
    EXPECT_TRUE(query.contains(QStringLiteral("scope=openid%20email%20profile")));
    EXPECT_TRUE(query.contains(QStringLiteral("redirect_uri=http://127.0.0.1:4711/oauth2redirect")));
    EXPECT_TRUE(query.contains(QStringLiteral("nonce=") + oauth.nonce));
    EXPECT_TRUE(query.contains(QStringLiteral("code_challenge_method=S256")));
}

TEST(GoogleOAuth, OnlyARedirectOfThisAttemptGivesItsCode)
{
    const NativeGoogleOAuth oauth = attempt();
    const QString state = oauth.state;
    const struct {
        QString address;
        std::optional<Failure> failure;
        const char* code;
    } cases[] = {
        {"http://127.0.0.1:4711/oauth2redirect?state=" + state + "&code=abc", std::nullopt, "abc"},
        {"http://127.0.0.1:4711/oauth2redirect?state=" + state + "&error=access_denied&code=abc", Failure::canceled,
         nullptr},
        {"http://127.0.0.1:4711/oauth2redirect?state=other&error=access_denied", Failure::mismatch, nullptr},
        {"http://127.0.0.1:4711/oauth2redirect?code=abc", Failure::mismatch, nullptr},
        {"http://127.0.0.1:4711/elsewhere?state=" + state + "&code=abc", Failure::mismatch, nullptr},
        {"http://127.0.0.1:4711/oauth2redirect?state=" + state + "&error=server_error", Failure::refused, nullptr},
        {"http://127.0.0.1:4711/oauth2redirect?state=" + state + "&error=server_error&code=xyz", std::nullopt, "xyz"},
        {"http://127.0.0.1:4711/oauth2redirect?state=" + state + "&code=", Failure::refused, nullptr},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.address.toStdString());
        try {
            const QString code = oauth.authorizationCode(QUrl(entry.address));
            EXPECT_FALSE(entry.failure.has_value());
            EXPECT_EQ(code, QString::fromLatin1(entry.code));
        } catch (const NativeGoogleOAuth::Error& error) {
            ASSERT_TRUE(entry.failure.has_value());
            EXPECT_EQ(error.failure, *entry.failure);
        }
    }
}

TEST(GoogleOAuth, TheTokenExchangeEscapesPlusSignsAndReadsOnlyAUsableIDToken)
{
    const NativeGoogleOAuth oauth = attempt();
    const QString body = QString::fromUtf8(oauth.tokenBody(QStringLiteral("4/a+b")));
    EXPECT_TRUE(
        body.startsWith(QStringLiteral("client_id=") + clientID + QStringLiteral("&code=4/a%2Bb&code_verifier=")));
    EXPECT_TRUE(body.endsWith(
        QStringLiteral("&grant_type=authorization_code&redirect_uri=http://127.0.0.1:4711/oauth2redirect")));
    EXPECT_EQ(oauth.tokenRequest(QUrl(QStringLiteral("https://provider.example/token")))
                  .header(QNetworkRequest::ContentTypeHeader)
                  .toByteArray(),
              QByteArrayLiteral("application/x-www-form-urlencoded"));

    EXPECT_EQ(NativeGoogleOAuth::idToken(R"({"id_token":"eyJ"})"), QStringLiteral("eyJ"));
    for (const char* refused : {"not json", "[]", "{}", R"({"id_token":""})", R"({"id_token":5})", R"({"x":1})"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(NativeGoogleOAuth::idToken(QByteArray(refused)), NativeGoogleOAuth::Error);
    }
}

} // namespace
} // namespace palvine
