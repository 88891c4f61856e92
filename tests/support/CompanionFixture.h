#pragma once

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/Routes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>
#include <memory>

namespace palvine::test {

inline std::optional<PalvineError> palvineErrorOf(const std::exception_ptr& error)
{
    return palvineError(error);
}

// What the service received as JSON.
inline QJsonObject bodyOf(const localservice::RecordedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// A state answer of the service at `revision`.
inline QByteArray stateAnswer(qint64 revision)
{
    return QStringLiteral(R"({"state":{"affection":42,"streak_days":3,"touches_day":"2024-05-01","touches_today":2},)"
                          R"("settings":{},"scene_id":"living_room","state_revision":%1})")
        .arg(revision)
        .toUtf8();
}

// A client of the local service, signed in as the fixture's user through a real keychain item.
class CompanionFixture : public LocalServiceFixture {
protected:
    void SetUp() override
    {
        LocalServiceFixture::SetUp();
        keychainService =
            QStringLiteral("palvine-companion-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        store = std::make_shared<SystemCredentialStore>(keychainService);
        ASSERT_FALSE(run(store->save(QStringLiteral("token-1"))).error) << "the keychain refused the token";
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {certificate().certificate};
        auth = std::make_shared<AuthSession>(APIConfiguration(url(QStringLiteral("/")), 100), store, sessionOptions);
        client = makeClient(url(QStringLiteral("/")));
    }

    void TearDown() override
    {
        client.reset();
        run(store->save(std::nullopt));
        LocalServiceFixture::TearDown();
    }

    std::unique_ptr<PalvineClient> makeClient(const QUrl& base)
    {
        PalvineClient::Options options;
        options.trustedCertificates = {certificate().certificate};
        options.localStateRoot = localState.path();
        return std::make_unique<PalvineClient>(APIConfiguration(base, 100), auth, options);
    }

    // The session check answers the fixture's user for the stored token.
    void signIn()
    {
        service().route("GET", QStringLiteral("/api/auth/get-session"),
                        localservice::Answer::json(200, sessionAnswer()));
        const auto outcome = run(auth->restore());
        ASSERT_FALSE(outcome.error) << "the session check failed";
        ASSERT_TRUE(auth->user().has_value());
    }

    static QByteArray sessionAnswer(const QString& id = QStringLiteral("user_ada"),
                                    const QString& consentVersion = QStringLiteral("2026-11"))
    {
        const QJsonObject user{{"id", id},
                               {"email", "ada@example.com"},
                               {"name", "Ada Park"},
                               {"age_confirmed_at", "2024-04-28T09:00:00Z"},
                               {"ai_data_consent_at", "2026-11-02T10:00:00Z"},
                               {"ai_data_consent_version", consentVersion}};
        const QJsonObject answer{{"session", QJsonObject{{"id", "ses_1"}}}, {"user", user}};
        return QJsonDocument(answer).toJson(QJsonDocument::Compact);
    }

    template <typename T> std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
    {
        auto outcome = std::make_shared<Outcome<T>>();
        drive(std::move(task), outcome);
        return outcome;
    }

    template <typename T> Outcome<T> run(QCoro::Task<T> task)
    {
        auto outcome = start(std::move(task));
        EXPECT_TRUE(spinUntil([&] { return outcome->finished; })) << "the call did not end";
        return *outcome;
    }

    // Requests whose path ends with `suffix` (and of `method` when given), in arrival order.
    QList<localservice::RecordedRequest> requestsTo(const QString& suffix, const QByteArray& method = {}) const
    {
        QList<localservice::RecordedRequest> found;
        for (const auto& request : m_serviceRequests()) {
            if (QString::fromUtf8(request.path).endsWith(suffix) && (method.isEmpty() || request.method == method))
                found.append(request);
        }
        return found;
    }

    QStringList paths() const
    {
        QStringList all;
        for (const auto& request : m_serviceRequests())
            all.append(QString::fromUtf8(request.method + ' ' + request.path));
        return all;
    }

    // The companion's state on the service: PATCH answers with the next revision, or 409 when the
    // expected revision is not the current one.
    void serveStateRevisions(qint64 current)
    {
        auto revision = std::make_shared<qint64>(current);
        stateRevision = revision;
        service().route("PATCH", QStringLiteral("/api/native/v1/companions/{id}/state"),
                        [revision](const localservice::RecordedRequest& request) {
                            const QJsonObject body = bodyOf(request);
                            if (qint64(body.value("expected_revision").toDouble(-1)) != *revision)
                                return localservice::Answer::json(409, R"({"error":"stale_revision"})");
                            ++*revision;
                            return localservice::Answer::json(200, stateAnswer(*revision));
                        });
    }

    // The fixture companion's detail, at the revision the state route holds now.
    void serveDetailAtCurrentRevision()
    {
        const auto revision = stateRevision;
        QJsonObject detail =
            QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                               QStringLiteral("companion-detail.json")))
                .object();
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        [revision, detail](const localservice::RecordedRequest&) mutable {
                            detail.insert("state_revision", double(*revision));
                            return localservice::Answer::json(200, QJsonValue(detail));
                        });
    }

    QString keychainService;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::unique_ptr<PalvineClient> client;
    std::shared_ptr<qint64> stateRevision;
    QTemporaryDir localState;

private:
    QList<localservice::RecordedRequest> m_serviceRequests() const
    {
        return const_cast<CompanionFixture*>(this)->service().requests();
    }
};

} // namespace palvine::test
