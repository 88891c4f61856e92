#include "PalvineTransport/Transport/Endpoints/CreationServiceEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/DirectEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/UserAccountEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/WorkoutEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Catalogue/NativeCarePreferences.h"
#include "PalvineModels/ChatSend/NativeChatLatency.h"
#include "PalvineModels/Coding/CodingError.h"
#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/CancellationError.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;
using localservice::RecordedRequest;
using namespace std::chrono_literals;

namespace {

QStringList bodyKeys(const RecordedRequest& request)
{
    QStringList keys = QJsonDocument::fromJson(request.body).object().keys();
    keys.sort();
    return keys;
}

const QString hexToken = QString(64, u'a');

} // namespace

class AccountEndpoints : public ClientFixture {
protected:
    // Runs `task`, expects it to succeed and to have sent exactly one request; answers that request.
    template <typename T> std::pair<std::optional<RecordedRequest>, Outcome<T>> exchange(QCoro::Task<T> task)
    {
        service().clearRequests();
        Outcome<T> outcome = run(std::move(task));
        EXPECT_FALSE(outcome.error) << describe(outcome.error);
        const auto requests = service().requests();
        EXPECT_EQ(requests.size(), 1);
        if (requests.size() != 1)
            return {std::nullopt, outcome};
        return {requests.first(), outcome};
    }

    // Expects the task to fail with `kind` before anything reaches the service.
    template <typename T> void refusedUnsent(QCoro::Task<T> task, const std::string& label)
    {
        service().clearRequests();
        const auto outcome = run(std::move(task));
        EXPECT_EQ(kindOf(outcome.error), PalvineError::Kind::invalidResponse)
            << label << ": " << describe(outcome.error);
        EXPECT_TRUE(service().requests().isEmpty()) << label;
    }
};

// One line per endpoint: what goes out and what comes back decoded, against the service's own answers.
TEST_F(AccountEndpoints, EachEndpointSendsItsRequestAndDecodesItsAnswer)
{
    service().route("DELETE", "/api/owner-photos/{id}", Answer::json(200, R"({"deleted":true})"));
    struct Line {
        std::string name;
        std::function<std::optional<RecordedRequest>()> call; // runs the endpoint and checks its result
        QByteArray method;
        QByteArray path;
        QList<QPair<QString, QString>> query;
        QStringList keys; // of a JSON object body; empty for no body
        std::optional<QByteArray> exactBody;
    };
    const QList<Line> lines{
        {"age",
         [&] { return exchange(client->account().confirmAge()).first; },
         "POST",
         "/api/user/age-confirm",
         {},
         {},
         QByteArray(R"({"confirmed":true})")},
        {"care read",
         [&] {
             auto [request, outcome] = exchange(client->account().carePreferences());
             EXPECT_EQ(outcome.value->level, "normal");
             EXPECT_TRUE(outcome.value->emailConsent);
             return request;
         },
         "GET",
         "/api/care/prefs",
         {},
         {},
         std::nullopt},
        {"care consent only",
         [&] {
             auto [request, outcome] = exchange(client->account().carePreferences(false));
             EXPECT_FALSE(outcome.value->emailConsent);
             EXPECT_EQ(QJsonDocument::fromJson(request->body).object().value("emailConsent"), QJsonValue(false));
             return request;
         },
         "PATCH",
         "/api/care/prefs",
         {},
         {"emailConsent"},
         std::nullopt},
        {"care level only",
         [&] {
             auto [request, outcome] = exchange(client->account().carePreferences(std::nullopt, QStringLiteral("low")));
             EXPECT_EQ(outcome.value->level, "low");
             return request;
         },
         "PATCH",
         "/api/care/prefs",
         {},
         {"level"},
         std::nullopt},
        {"first password",
         [&] { return exchange(client->account().changePassword("n3w-Secret")).first; },
         "POST",
         "/api/native/v1/account/password",
         {},
         {"password"},
         std::nullopt},
        {"changed password",
         [&] {
             auto [request, outcome] = exchange(client->account().changePassword("n3w-Secret", QString()));
             const QJsonObject body = QJsonDocument::fromJson(request->body).object();
             EXPECT_EQ(body.value("revokeOtherSessions"), QJsonValue(false));
             EXPECT_EQ(body.value("currentPassword"), QJsonValue(QString()));
             return request;
         },
         "POST",
         "/api/auth/change-password",
         {},
         {"currentPassword", "newPassword", "revokeOtherSessions"},
         std::nullopt},
        {"device",
         [&] { return exchange(client->account().unregisterDevice(hexToken)).first; },
         "DELETE",
         "/api/native/v1/devices/" + hexToken.toUtf8(),
         {},
         {},
         std::nullopt},
        {"share",
         [&] { return exchange(client->direct().revokeShare("shr_A-9")).first; },
         "DELETE",
         "/api/shares/shr_A-9",
         {},
         {},
         std::nullopt},
        {"resource",
         [&] { return exchange(client->direct().deleteResource("api/owner-photos/ph_1")).first; },
         "DELETE",
         "/api/owner-photos/ph_1",
         {},
         {},
         std::nullopt},
        {"creation read",
         [&] {
             auto [request, outcome] = exchange(client->creationService().request("voices", "GET"));
             EXPECT_EQ((*outcome.value)["voices"].array().size(), 2);
             EXPECT_EQ((*outcome.value)["voices"].array().at(0)["asset_id"], JSONValue("voice_warm_01"));
             return request;
         },
         "GET",
         "/api/native/v1/creation/service/voices",
         {},
         {},
         std::nullopt},
        {"creation call",
         [&] {
             const JSONValue body(JSONValue::Object{{"templateId", JSONValue("tpl_shiba")}, {"look_id", JSONValue(3)}});
             auto [request, outcome] =
                 exchange(client->creationService().request("quick-build", "POST", body, {{"locale", "en"}}));
             EXPECT_EQ((*outcome.value)["job"]["status"], JSONValue("queued"));
             return request;
         },
         "POST",
         "/api/native/v1/creation/service/quick-build",
         {{"locale", "en"}},
         {"look_id", "templateId"},
         std::nullopt},
        {"creation image",
         [&] {
             auto [request, outcome] = exchange(client->creationService().media(
                 "image", JSONValue(JSONValue::Object{{"prompt", JSONValue("sunny")}})));
             EXPECT_TRUE(outcome.value->startsWith("\x89PNG"));
             return request;
         },
         "POST",
         "/api/native/v1/creation/service/media/image",
         {},
         {"prompt"},
         std::nullopt},
        {"creation voice",
         [&] {
             auto [request, outcome] = exchange(client->creationService().media(
                 "voice", JSONValue(JSONValue::Object{{"text", JSONValue("Hi there")}})));
             EXPECT_TRUE(outcome.value->startsWith("RIFF"));
             return request;
         },
         "POST",
         "/api/native/v1/creation/service/media/voice",
         {},
         {"text"},
         std::nullopt},
        {"latency",
         [&] {
             NativeChatLatency latency;
             latency.path = NativeChatLatency::Path::spoken;
             latency.completeMs = 2300;
             auto [request, outcome] = exchange(client->account().recordChatLatency(latency));
             const QJsonObject body = QJsonDocument::fromJson(request->body).object();
             EXPECT_TRUE(body.value("message_id").isNull());
             EXPECT_EQ(body.value("path"), QJsonValue("spoken"));
             EXPECT_EQ(body.value("complete_ms"), QJsonValue(2300));
             return request;
         },
         "POST",
         "/api/telemetry/chat-latency",
         {},
         {"app_version", "complete_ms", "first_audio_ms", "first_visible_ms", "message_id", "outcome", "path",
          "platform"},
         std::nullopt},
        {"workout",
         [&] {
             auto received = std::make_shared<QList<JSONValue>>();
             auto [request, outcome] = exchange(
                 client->workout().streamReply("pet_mochi", JSONValue(JSONValue::Object{{"reps", JSONValue(12)}}),
                                               [received](JSONValue object) -> QCoro::Task<void> {
                                                   received->append(object);
                                                   co_return;
                                               }));
             EXPECT_EQ(received->size(), 3);
             return request;
         },
         "POST",
         "/api/native/v1/companions/pet_mochi/life/workout/reply",
         {},
         {"reps"},
         std::nullopt},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.name);
        const std::optional<RecordedRequest> request = line.call();
        ASSERT_TRUE(request);
        EXPECT_EQ(request->method, line.method);
        EXPECT_EQ(request->path, line.path);
        EXPECT_EQ(request->queryItems, line.query);
        EXPECT_EQ(request->header("Authorization"), QByteArray("Bearer token-1"));
        if (line.exactBody)
            EXPECT_EQ(request->body, *line.exactBody);
        else if (line.keys.isEmpty())
            EXPECT_TRUE(request->body.isEmpty());
        else
            EXPECT_EQ(bodyKeys(*request), line.keys);
    }
}

TEST_F(AccountEndpoints, RefusedInputsSendNothing)
{
    refusedUnsent(client->account().unregisterDevice(QString(63, u'a')), "63 digits");
    refusedUnsent(client->account().unregisterDevice(QString(201, u'F')), "201 digits");
    refusedUnsent(client->account().unregisterDevice(QString(63, u'a') + u'g'), "beyond f");
    refusedUnsent(client->direct().revokeShare("a:b"), "colon");
    refusedUnsent(client->direct().revokeShare("a/b"), "slash");
    refusedUnsent(client->direct().revokeShare(""), "empty share");
    refusedUnsent(client->direct().revokeShare(QString(129, u'x')), "129 characters");
    refusedUnsent(client->creationService().media("Voice", JSONValue()), "capital kind");
    refusedUnsent(client->creationService().request("../admin", "GET"), "parent path");
    const auto handler = [](JSONValue) -> QCoro::Task<void> { co_return; };
    refusedUnsent(client->workout().streamReply("a/b", JSONValue(), handler), "workout slash");
    refusedUnsent(client->workout().streamReply("a b", JSONValue(), handler), "workout space");

    const QUrl base = url("/");
    QUrl otherPort = url("/api/native/v1/replies/r1/audio");
    otherPort.setPort(base.port() + 1);
    QUrl otherScheme = url("/api/native/v1/replies/r1/audio");
    otherScheme.setScheme("http");
    refusedUnsent(client->direct().authorizedData(otherPort), "other port");
    refusedUnsent(client->direct().authorizedData(otherScheme), "other scheme");

    // The longest accepted inputs go out.
    EXPECT_FALSE(run(client->account().unregisterDevice(QString(100, u'A') + QString(100, u'f'))).error);
    EXPECT_FALSE(run(client->direct().revokeShare(QString(128, u'x'))).error);
}

TEST_F(AccountEndpoints, EachOperationJudgesStatusesByItsOwnRule)
{
    service().route("DELETE", "/api/shares/{id}", Answer::json(200, "{}"));
    const auto share = palvineError(run(client->direct().revokeShare("s1")).error);
    ASSERT_TRUE(share);
    EXPECT_EQ(share->status(), 200);

    for (const int status : {200, 202, 204}) {
        service().route("DELETE", "/api/things/{id}", Answer::bytes(status, "", "application/json"));
        EXPECT_FALSE(run(client->direct().deleteResource("api/things/t1")).error) << status;
    }
    service().route("DELETE", "/api/things/{id}", Answer::bytes(409, QByteArray("in use \xff", 8), "text/plain"));
    const auto refused = palvineError(run(client->direct().deleteResource("api/things/t1")).error);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 409);
    EXPECT_EQ(refused->body(), QStringLiteral("in use \uFFFD"));

    for (const int status : {200, 404}) {
        service().route("DELETE", "/api/native/v1/devices/{token}", Answer::json(status, "{}"));
        EXPECT_EQ(kindOf(run(client->account().unregisterDevice(hexToken)).error), PalvineError::Kind::invalidResponse)
            << status;
    }

    service().route("POST", "/api/auth/change-password", Answer::bytes(400, "Password is too weak", "text/plain"));
    const auto weak = palvineError(run(client->account().changePassword("a", QStringLiteral("b"))).error);
    ASSERT_TRUE(weak);
    EXPECT_EQ(weak->status(), 400);
    EXPECT_EQ(weak->body(), "Password is too weak");
    service().route("POST", "/api/native/v1/account/password", Answer::bytes(204, "", "application/json"));
    EXPECT_FALSE(run(client->account().changePassword("a")).error);

    service().route("POST", "/api/user/age-confirm", Answer::json(200, R"({"ok":false})"));
    EXPECT_EQ(kindOf(run(client->account().confirmAge()).error), PalvineError::Kind::invalidResponse);
    service().route("POST", "/api/user/age-confirm", Answer::json(200, R"({"confirmed":true})"));
    EXPECT_TRUE(run(client->account().confirmAge()).errorAs<DecodingError>());
    service().route("GET", "/api/care/prefs", Answer::json(200, R"({"level":"low"})"));
    EXPECT_TRUE(run(client->account().carePreferences()).errorAs<DecodingError>());

    service().route("POST", "/api/native/v1/creation/service/media/{kind}", Answer::bytes(201, "png", "image/png"));
    EXPECT_EQ(kindOf(run(client->creationService().media("image", JSONValue())).error),
              PalvineError::Kind::invalidResponse);
    service().route("POST", "/api/native/v1/creation/service/media/{kind}",
                    Answer::bytes(200, QByteArray(2 * 1024 * 1024, 'p'), "image/png"));
    EXPECT_EQ(run(client->creationService().media("image", JSONValue())).value->size(), 2 * 1024 * 1024);
    EXPECT_EQ(kindOf(run(client->creationService().media("voice", JSONValue())).error),
              PalvineError::Kind::invalidResponse);
}

TEST_F(AccountEndpoints, AuthorizedDataCarriesOnlyTheBearerAndTakesStatus200Alone)
{
    const auto audio = run(client->direct().authorizedData(url("/api/native/v1/replies/r1/audio")));
    ASSERT_FALSE(audio.error) << describe(audio.error);
    EXPECT_TRUE(audio.value->startsWith("RIFF"));
    const RecordedRequest request = service().requests().constLast();
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer token-1"));
    for (const QByteArray name : {"Origin", "Content-Type", "X-Palvine-Platform", "X-Palvine-Media-Version"})
        EXPECT_FALSE(request.header(name)) << name.constData();

    for (const int status : {204, 206}) {
        service().route("GET", "/api/native/v1/replies/{id}/audio", Answer::bytes(status, "", "audio/wav"));
        EXPECT_EQ(kindOf(run(client->direct().authorizedData(url("/api/native/v1/replies/r1/audio"))).error),
                  PalvineError::Kind::invalidResponse)
            << status;
    }
    setToken(std::nullopt);
    EXPECT_EQ(kindOf(run(client->direct().authorizedData(url("/api/native/v1/replies/r1/audio"))).error),
              PalvineError::Kind::unauthenticated);
}

TEST_F(AccountEndpoints, DeletionAnsweredAfterTheTokenChangedEndsCancelled)
{
    service().route("DELETE", "/api/shares/{id}", Answer::bytes(204, "", "application/json").after(300ms));
    auto outcome = start(client->direct().revokeShare("s1"));
    ASSERT_TRUE(service().waitForRequests(1));
    setToken(QStringLiteral("token-2"));
    ASSERT_TRUE(spinUntil([&] { return outcome->finished; }));
    EXPECT_TRUE(outcome->errorAs<CancellationError>()) << describe(outcome->error);
}

TEST_F(AccountEndpoints, ConsentReturnsTheRefreshedUserOnlyWhenTheyMayEnter)
{
    AuthSession::Options sessionOptions;
    sessionOptions.trustedCertificates = {certificate().certificate};
    sessionOptions.clock = clock;
    auth = std::make_shared<AuthSession>(APIConfiguration(url("/"), 100), store, sessionOptions);
    client = makeClient();

    const auto user = [](const char* age, const char* version) {
        return QByteArray(
                   R"({"session":{"id":"ses_1"},"user":{"id":"usr_7f3a","email":"mina@example.com","name":"Mina","age_confirmed_at":)") +
               age + R"(,"ai_data_consent_at":"2024-05-02T08:00:00Z","ai_data_consent_version":)" + version + "}}";
    };
    struct Case {
        std::string name;
        QByteArray session;
        bool enters;
    };
    const QList<Case> cases{
        {"current", user(R"("2024-05-01T10:00:00Z")", R"("2026-11")"), true},
        {"older version", user(R"("2024-05-01T10:00:00Z")", R"("2025-01")"), false},
        {"no age", user("null", R"("2026-11")"), false},
        {"no session", "null", false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        service().clearRequests();
        service().route("GET", "/api/auth/get-session", Answer::json(200, entry.session));
        const auto outcome = run(client->account().recordAIDataConsent());
        if (entry.enters) {
            ASSERT_FALSE(outcome.error) << describe(outcome.error);
            EXPECT_EQ(outcome.value->id, "usr_7f3a");
        } else {
            EXPECT_EQ(kindOf(outcome.error), PalvineError::Kind::invalidResponse) << describe(outcome.error);
        }
        ASSERT_GE(service().requests().size(), 1);
        const RecordedRequest consent = service().requests().first();
        EXPECT_EQ(consent.path, "/api/me/ai-consent");
        EXPECT_EQ(QJsonDocument::fromJson(consent.body).object(),
                  (QJsonObject{{"confirmed", true}, {"version", "2026-11"}}));
        setToken(QStringLiteral("token-1")); // a null session signs out locally
    }

    service().route("POST", "/api/me/ai-consent", Answer::json(200, R"({"ok":false})"));
    service().clearRequests();
    EXPECT_EQ(kindOf(run(client->account().recordAIDataConsent()).error), PalvineError::Kind::invalidResponse);
    EXPECT_EQ(service().requests().size(), 1); // no refresh after a refusal
}

TEST_F(AccountEndpoints, LatencyReportIsDroppedSilentlyOutsideItsSignInAndOverItsSize)
{
    NativeChatLatency latency;
    latency.messageID = QString();
    const qsizetype emptySize = latency.body().data().size();

    struct Case {
        std::string name;
        qsizetype bodySize;
        bool currentGeneration;
        bool signedIn;
        bool sent;
    };
    const QList<Case> cases{
        {"exactly 2048 bytes", 2048, true, true, true},
        {"2049 bytes", 2049, true, true, false},
        {"older sign-in", 300, false, true, false},
        {"signed out", 300, true, false, false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        service().clearRequests();
        setToken(entry.signedIn ? std::optional<QString>(QStringLiteral("token-1")) : std::nullopt);
        latency.messageID = QString(entry.bodySize - emptySize, u'm');
        ASSERT_EQ(latency.body().data().size(), entry.bodySize);
        const QUuid generation = entry.currentGeneration ? auth->telemetryID() : QUuid::createUuid();
        const auto outcome = run(client->account().recordChatLatency(latency, generation));
        EXPECT_FALSE(outcome.error);
        EXPECT_EQ(service().requests().size(), entry.sent ? 1 : 0);
    }

    setToken(QStringLiteral("token-1"));
    service().route("POST", "/api/telemetry/chat-latency", Answer::json(500, R"({"error":"down"})"));
    EXPECT_FALSE(run(client->account().recordChatLatency(NativeChatLatency{})).error);
}

TEST_F(AccountEndpoints, WorkoutStreamEndsOnlyAtItsMarker)
{
    const QByteArray longLine = "{\"t\":\"" + QByteArray(262'143 - 8, 'x') + "\"}";
    ASSERT_EQ(longLine.size(), 262'143);
    struct Case {
        std::string name;
        Answer answer;
        int handled;
        std::optional<PalvineError::Kind> failure;
    };
    const QList<Case> cases{
        {"three lines", Answer::stream({"{\"a\":1}\n{\"a\":2}\n", "{\"end\":true}\n"}), 3, std::nullopt},
        {"no final line feed", Answer::stream({"{\"a\":1}\n{\"a\":2}\n{\"end\":true}"}), 2,
         PalvineError::Kind::invalidResponse},
        {"plain capped document", Answer::stream({"{\"capped\":true,\"text\":\"Nice\"}"}, 20ms, "application/json"), 1,
         std::nullopt},
        {"plain document that only ends", Answer::stream({"{\"end\":true}"}, 20ms, "application/json"), 0,
         PalvineError::Kind::invalidResponse},
        {"empty lines skipped", Answer::stream({"\n\n{\"a\":1}\n\n", "{\"capped\":true}\n"}), 2, std::nullopt},
        {"end as text", Answer::stream({"{\"end\":\"true\"}\n"}), 1, PalvineError::Kind::invalidResponse},
        {"longest line", Answer::stream({longLine + "\n{\"end\":true}\n"}), 2, std::nullopt},
        {"line over the limit", Answer::stream({"{\"a\":1}\n", longLine + " \n"}), 1,
         PalvineError::Kind::oversizedStream},
        {"refused", Answer::json(429, R"({"error":"slow_down"})"), 0, PalvineError::Kind::invalidResponse},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        service().route("POST", "/api/native/v1/companions/{id}/life/workout/reply", entry.answer);
        auto handled = std::make_shared<int>(0);
        const auto outcome = run(client->workout().streamReply("pet_mochi", JSONValue(JSONValue::Object{}),
                                                               [handled](JSONValue) -> QCoro::Task<void> {
                                                                   ++*handled;
                                                                   co_return;
                                                               }));
        EXPECT_EQ(*handled, entry.handled);
        EXPECT_EQ(kindOf(outcome.error), entry.failure) << describe(outcome.error);
    }
}

TEST_F(AccountEndpoints, WorkoutStreamStopsAtTheNextLineAfterASignOut)
{
    service().route("POST", "/api/native/v1/companions/{id}/life/workout/reply",
                    Answer::stream({"{\"a\":1}\n", "{\"a\":2}\n", "{\"end\":true}\n"}, 200ms));
    auto handled = std::make_shared<int>(0);
    auto outcome = start(client->workout().streamReply("pet_mochi", JSONValue(JSONValue::Object{}),
                                                       [handled](JSONValue) -> QCoro::Task<void> {
                                                           ++*handled;
                                                           co_return;
                                                       }));
    ASSERT_TRUE(spinUntil([&] { return *handled == 1 || outcome->finished; }));
    setToken(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return outcome->finished; }));
    EXPECT_TRUE(outcome->errorAs<CancellationError>()) << describe(outcome->error);
    EXPECT_EQ(*handled, 1);
}
