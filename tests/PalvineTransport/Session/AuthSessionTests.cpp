#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"
#include "tests/PalvineTransport/ClientFixture.h"
#include "tools/localservice/core/SessionAccounts.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using localservice::RecordedRequest;
using K = PalvineError::Kind;
using namespace std::chrono_literals;

namespace {

const QByteArray userJSON = R"({"id":"user_ada","email":"ada@example.com","name":"Ada","image":null,)"
                            R"("age_confirmed_at":"2024-04-28T09:00:00Z"})";

bool isCancelled(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace

// The sign-in session against the local service, with the token in a real keychain item.
class SignInSession : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        session = makeSession(url(QStringLiteral("/")));
        accounts = service().findChild<localservice::SessionAccounts*>();
        ASSERT_TRUE(accounts);
    }

    std::shared_ptr<AuthSession> makeSession(const QUrl& base)
    {
        AuthSession::Options options;
        options.trustedCertificates = {certificate().certificate};
        options.clock = clock;
        return std::make_shared<AuthSession>(APIConfiguration(base, 100), store, options);
    }

    // What the keychain holds, read by a store that has nothing in memory.
    std::optional<QString> keychainToken()
    {
        auto fresh = std::make_shared<SystemCredentialStore>(keychainService);
        return run(fresh->load()).value.value_or(std::nullopt);
    }

    QList<RecordedRequest> requestsTo(const QByteArray& path)
    {
        QList<RecordedRequest> result;
        for (const RecordedRequest& request : service().requests()) {
            if (request.path == path)
                result.append(request);
        }
        return result;
    }

    // Runs a task that waits on the session's retry pause: the pause is passed once it is reached.
    template <typename T> Outcome<T> runPastPauses(QCoro::Task<T> task)
    {
        auto outcome = start(std::move(task));
        while (!outcome->finished) {
            if (!spinUntil([&] { return outcome->finished || clock->pendingSleeps() > 0; }))
                break;
            if (clock->pendingSleeps() > 0)
                clock->advance(250ms);
        }
        return *outcome;
    }

    std::shared_ptr<AuthSession> session;
    localservice::SessionAccounts* accounts = nullptr;
};

TEST_F(SignInSession, CodeSignInSessionCheckAndSignOutAgainstTheService)
{
    setToken(std::nullopt);
    const QUuid telemetryAtStart = session->telemetryID();
    ASSERT_FALSE(run(session->sendSignInCode("ada@example.com")).error);
    const RecordedRequest codeRequest = requestsTo("/api/auth/email-otp/send-verification-otp").value(0);
    EXPECT_EQ(QJsonDocument::fromJson(codeRequest.body).object(),
              (QJsonObject{{"email", "ada@example.com"}, {"type", "sign-in"}}));
    EXPECT_EQ(codeRequest.header("Origin"), session->origin()->toUtf8());
    EXPECT_EQ(codeRequest.header("Content-Type"), "application/json");
    EXPECT_FALSE(codeRequest.header("Authorization"));
    EXPECT_FALSE(codeRequest.header("x-turnstile-token"));

    const std::optional<QString> code = accounts->pendingCode("ada@example.com");
    ASSERT_TRUE(code);
    const auto signedIn = run(session->signInWithCode("ada@example.com", *code));
    ASSERT_FALSE(signedIn.error) << describe(signedIn.error);
    EXPECT_EQ(signedIn.value->id, "user_ada");
    EXPECT_EQ(session->user()->email, "ada@example.com");
    const std::optional<QString> token = keychainToken();
    ASSERT_TRUE(token && token->contains(u'.'));
    EXPECT_TRUE(accounts->userForToken(*token));
    EXPECT_NE(session->telemetryID(), telemetryAtStart);

    // The check at the next start.
    auto later = makeSession(url(QStringLiteral("/")));
    const QUuid telemetryBeforeCheck = later->telemetryID();
    const auto restored = run(later->restore());
    ASSERT_FALSE(restored.error) << describe(restored.error);
    EXPECT_EQ((*restored.value)->id, "user_ada");
    EXPECT_EQ(later->telemetryID(), telemetryBeforeCheck);
    const RecordedRequest check = requestsTo("/api/auth/get-session").value(0);
    EXPECT_EQ(check.header("Authorization"), "Bearer " + token->toUtf8());
    EXPECT_FALSE(check.header("Origin"));

    ASSERT_FALSE(run(later->signOut()).error);
    EXPECT_FALSE(later->user());
    EXPECT_NE(later->telemetryID(), telemetryBeforeCheck);
    EXPECT_EQ(keychainToken(), std::nullopt);
    const RecordedRequest signOut = requestsTo("/api/auth/sign-out").value(0);
    EXPECT_EQ(signOut.header("Authorization"), "Bearer " + token->toUtf8());
    EXPECT_EQ(signOut.body, "{}");
    EXPECT_FALSE(accounts->userForToken(*token));

    // Signed out: the next check sends nothing.
    service().clearRequests();
    const auto again = run(later->restore());
    ASSERT_TRUE(again.value);
    EXPECT_FALSE(*again.value);
    EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(SignInSession, SessionCheckOutcomes)
{
    const struct {
        const char* name;
        QList<Answer> answers;
        std::optional<K> failure;
        bool user;
        bool tokenKept;
        int requests;
    } cases[] = {
        {"401 signs out", {Answer::json(401, "{}")}, {}, false, false, 1},
        {"null signs out", {Answer::json(200, "null")}, {}, false, false, 1},
        {"a user", {Answer::json(200, "{\"user\":" + userJSON + ",\"session\":{}}")}, {}, true, true, 1},
        {"503 then a user",
         {Answer::json(503, "busy"), Answer::json(200, "{\"user\":" + userJSON + "}")},
         {},
         true,
         true,
         2},
        {"503 twice", {Answer::json(503, "busy"), Answer::json(503, "busy")}, K::server, false, true, 2},
        {"500 is not retried",
         {Answer::json(500, "oops"), Answer::json(200, "{\"user\":" + userJSON + "}")},
         K::server,
         false,
         true,
         1},
        {"unreadable", {Answer::json(200, R"({"session":{}})")}, K::invalidResponse, false, true, 1},
    };
    for (const auto& c : cases) {
        setToken(QStringLiteral("tok.1"));
        service().clearRequests();
        service().routeSequence("GET", "/api/auth/get-session", c.answers);
        auto fresh = makeSession(url(QStringLiteral("/")));
        const auto outcome = runPastPauses(fresh->restore());
        ASSERT_TRUE(outcome.finished) << c.name;
        EXPECT_EQ(kindOf(outcome.error), c.failure) << c.name << describe(outcome.error);
        EXPECT_EQ(fresh->user().has_value(), c.user) << c.name;
        EXPECT_EQ(keychainToken().has_value(), c.tokenKept) << c.name;
        EXPECT_EQ(requestsTo("/api/auth/get-session").size(), c.requests) << c.name;
        if (c.failure == K::server) {
            EXPECT_EQ(palvineError(outcome.error)->body(), QString()) << c.name;
        }
    }
}

TEST_F(SignInSession, RefusedConnectionsAreTriedTwiceAndKeepTheToken)
{
    // A port with nobody listening: refused at once.
    LocalServiceFixture::TearDown();
    const QUrl closed = QUrl(QStringLiteral("https://127.0.0.1:1/"));
    auto unreachable = makeSession(closed);
    const auto outcome = runPastPauses(unreachable->restore());
    ASSERT_TRUE(urlError(outcome.error)) << describe(outcome.error);
    EXPECT_EQ(urlError(outcome.error)->code(), URLError::cannotConnectToHost);
    EXPECT_EQ(keychainToken(), "token-1");

    // Sign-out still signs out here.
    const auto signedOut = run(unreachable->signOut());
    ASSERT_TRUE(urlError(signedOut.error)) << describe(signedOut.error);
    EXPECT_EQ(keychainToken(), std::nullopt);
    EXPECT_FALSE(unreachable->user());
    LocalServiceFixture::SetUp();
}

TEST_F(SignInSession, NewerOperationsSupersedeOlderOnes)
{
    // A sign-out while the check waits for its answer.
    service().route("GET", "/api/auth/get-session", Answer::json(200, "{\"user\":" + userJSON + "}").after(300ms));
    auto check = start(session->restore());
    ASSERT_TRUE(service().waitForRequests(1));
    ASSERT_FALSE(run(session->signOut()).error);
    ASSERT_TRUE(spinUntil([&] { return check->finished; }));
    EXPECT_TRUE(isCancelled(check->error)) << describe(check->error);
    EXPECT_FALSE(session->user());

    // Two sign-ins: the first answer arrives after the second began, and loses.
    service().route("POST", "/api/auth/sign-in/email", [](const RecordedRequest& request) {
        const bool slow = QJsonDocument::fromJson(request.body).object().value("password") == "slow";
        return Answer::json(200, "{\"user\":" + userJSON + "}")
            .withHeader("set-auth-token", slow ? "first.token" : "second.token")
            .after(slow ? 300ms : 0ms);
    });
    auto first = start(session->signInWithPassword("ada@example.com", "slow"));
    auto second = start(session->signInWithPassword("ada@example.com", "fast"));
    ASSERT_TRUE(spinUntil([&] { return first->finished && second->finished; }));
    EXPECT_TRUE(isCancelled(first->error)) << describe(first->error);
    EXPECT_FALSE(second->error) << describe(second->error);
    EXPECT_EQ(keychainToken(), "second.token");
    EXPECT_EQ(run(session->currentToken()).value, std::optional<std::optional<QString>>("second.token"));
}

TEST_F(SignInSession, SignInRequestBodies)
{
    service().route("POST", "/api/auth/sign-in/{kind}",
                    Answer::json(200, "{\"user\":" + userJSON + "}").withHeader("set-auth-token", "a.b"));
    service().route("POST", "/api/auth/sign-in/social",
                    Answer::json(200, "{\"user\":" + userJSON + "}").withHeader("set-auth-token", "a.b"));
    const struct {
        std::function<QCoro::Task<AuthUser>()> call;
        QByteArray path;
        QByteArray body;
    } cases[] = {
        {[&] { return session->signInWithCode("a@b.c", "123456"); }, "/api/auth/sign-in/email-otp",
         R"({"email":"a@b.c","otp":"123456"})"},
        {[&] { return session->signInWithPassword(" A@b.c", "pw "); }, "/api/auth/sign-in/email",
         R"({"email":" A@b.c","password":"pw "})"},
        {[&] { return session->signInWithGoogle("gtok", "n1"); }, "/api/auth/sign-in/social",
         R"({"provider":"google","idToken":{"token":"gtok","nonce":"n1"}})"},
        {[&] { return session->signInWithApple("atok", "n2", std::nullopt, QString()); }, "/api/auth/sign-in/social",
         R"({"provider":"apple","idToken":{"token":"atok","nonce":"n2"}})"},
        {[&] { return session->signInWithApple("atok", "n3", QString(), QStringLiteral("Park")); },
         "/api/auth/sign-in/social",
         R"({"provider":"apple","idToken":{"token":"atok","nonce":"n3","user":{"name":{"lastName":"Park"}}}})"},
        {[&] { return session->signInWithApple("atok", "n4", QStringLiteral("Ada"), QStringLiteral("Park")); },
         "/api/auth/sign-in/social",
         R"({"provider":"apple","idToken":{"token":"atok","nonce":"n4","user":{"name":{"firstName":"Ada","lastName":"Park"}}}})"},
    };
    for (const auto& c : cases) {
        service().clearRequests();
        const auto outcome = run(c.call());
        ASSERT_FALSE(outcome.error) << c.path.constData() << describe(outcome.error);
        const RecordedRequest request = service().requests().value(0);
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(QJsonDocument::fromJson(request.body), QJsonDocument::fromJson(c.body)) << c.body.constData();
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("Origin"), session->origin()->toUtf8());
        EXPECT_FALSE(request.header("Authorization"));
        EXPECT_FALSE(request.header("x-turnstile-token"));
    }
}

TEST_F(SignInSession, SignInFailuresStoreNothing)
{
    const QByteArray turnstile = R"({"code":"TURNSTILE_FAILED"})";
    const struct {
        Answer answer;
        std::optional<K> kind;
        std::optional<int> status;
    } cases[] = {
        {Answer::json(200, "{\"user\":" + userJSON + "}").withHeader("set-auth-token", "nodot"),
         K::unauthenticated,
         {}},
        {Answer::json(200, "{\"user\":" + userJSON + "}"), K::unauthenticated, {}},
        {Answer::json(201, "{\"user\":" + userJSON + "}").withHeader("set-auth-token", "a.b"), K::server, 201},
        {Answer::json(403, turnstile), K::server, 403},
        {Answer::json(200, R"({"token":"a.b"})").withHeader("set-auth-token", "a.b"), {}, {}},
    };
    for (const auto& c : cases) {
        service().route("POST", "/api/auth/sign-in/email-otp", c.answer);
        const QUuid telemetry = session->telemetryID();
        const auto outcome = run(session->signInWithCode("ada@example.com", "1"));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(kindOf(outcome.error), c.kind) << describe(outcome.error);
        if (c.status) {
            EXPECT_EQ(palvineError(outcome.error)->status(), *c.status);
            EXPECT_EQ(palvineError(outcome.error)->body(), QString::fromUtf8(c.answer.body));
        }
        if (!c.kind) {
            EXPECT_THROW(std::rethrow_exception(outcome.error), DecodingError);
        }
        EXPECT_EQ(keychainToken(), "token-1");
        EXPECT_FALSE(session->user());
        EXPECT_EQ(session->telemetryID(), telemetry);
    }
}

TEST_F(SignInSession, FormRequestsAndTheChallenge)
{
    const QByteArray turnstile = R"({"code":"TURNSTILE_FAILED","message":"x"})";
    service().route("POST", "/api/auth/email-otp/send-verification-otp", Answer::json(403, turnstile));
    const auto challenged = run(session->sendSignInCode("ada@example.com"));
    ASSERT_EQ(kindOf(challenged.error), K::challengeRequired);
    EXPECT_EQ(palvineError(challenged.error)->url(), url("/api/native/v1/auth/challenge"));

    // The repeated request carries the challenge result exactly.
    service().route("POST", "/api/auth/email-otp/send-verification-otp", [](const RecordedRequest& request) {
        return request.header("x-turnstile-token") == "0.abc+/=" ? Answer::json(200, "{}") : Answer::json(403, "{}");
    });
    EXPECT_FALSE(run(session->sendSignInCode("ada@example.com", QStringLiteral("0.abc+/="))).error);

    const struct {
        std::function<QCoro::Task<void>()> call;
        QString path;
        Answer answer;
        K kind;
        QByteArray body;
    } cases[] = {
        {[&] { return session->requestPasswordReset("a@b.c"); }, "/api/auth/email-otp/request-password-reset",
         Answer::json(403, turnstile), K::challengeRequired, R"({"email":"a@b.c"})"},
        {[&] { return session->requestPasswordReset("a@b.c"); }, "/api/auth/email-otp/request-password-reset",
         Answer::bytes(403, "Forbidden \xff", "text/plain"), K::server, R"({"email":"a@b.c"})"},
        {[&] { return session->resetPassword("a@b.c", "123", "new pw"); }, "/api/auth/email-otp/reset-password",
         Answer::json(403, turnstile), K::server, R"({"email":"a@b.c","otp":"123","password":"new pw"})"},
    };
    for (const auto& c : cases) {
        service().route("POST", c.path, c.answer);
        service().clearRequests();
        const auto outcome = run(c.call());
        EXPECT_EQ(kindOf(outcome.error), c.kind) << c.path.toStdString();
        if (c.kind == K::server) {
            EXPECT_EQ(palvineError(outcome.error)->status(), 403);
            EXPECT_EQ(palvineError(outcome.error)->body(), QString::fromUtf8(c.answer.body)); // repaired UTF-8
        }
        EXPECT_EQ(QJsonDocument::fromJson(service().requests().value(0).body), QJsonDocument::fromJson(c.body));
    }
    EXPECT_EQ(keychainToken(), "token-1");
}

TEST(AuthSessionOrigin, SchemeHostAndPortOnly)
{
    const auto store = std::make_shared<SystemCredentialStore>("unused");
    const struct {
        const char* base;
        std::optional<QString> origin;
    } cases[] = {
        {"https://api.example.com/", "https://api.example.com"},
        {"https://api.example.com:8443/v2/?x=1#f", "https://api.example.com:8443"},
        {"https://user:secret@api.example.com/root", "https://api.example.com"},
        {"https://[::1]:9000/", "https://[::1]:9000"},
        {"not a url", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const AuthSession session(APIConfiguration(QUrl(QString::fromUtf8(c.base)), 1), store);
        EXPECT_EQ(session.origin(), c.origin) << c.base;
    }
}
