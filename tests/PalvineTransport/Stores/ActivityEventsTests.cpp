#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Stores/NativeEventOutbox.h"
#include "PalvineTransport/Transport/Endpoints/ActivityEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace palvine {
namespace {

using localservice::Answer;

// Uploads of the outbox against the local service, with a user signed in through it and the token
// in the real keychain.
class ActivityEvents : public test::ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        outbox.emplace(folder.path());
        AuthSession::Options options;
        options.trustedCertificates = {certificate().certificate};
        signedIn = std::make_shared<AuthSession>(APIConfiguration(url(QStringLiteral("/")), 100), store, options);
        PalvineClient::Options clientOptions;
        clientOptions.trustedCertificates = {certificate().certificate};
        clientOptions.clock = clock;
        client =
            std::make_unique<PalvineClient>(APIConfiguration(url(QStringLiteral("/")), 100), signedIn, clientOptions);
        signIn(QStringLiteral("user-1"), QStringLiteral("token.one"));
        service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/events"),
                        Answer::json(200, "{\"ok\":true}"));
    }
    void signIn(const QString& user, const QString& token)
    {
        service().route(
            "POST", QStringLiteral("/api/auth/sign-in/email"),
            Answer::json(200, QByteArray(R"({"user":{"id":")") + user.toUtf8() + R"(","email":"a@b.test","name":"A"}})")
                .withHeader("set-auth-token", token.toUtf8()));
        const auto outcome = run(signedIn->signInWithPassword(QStringLiteral("a@b.test"), QStringLiteral("pw")));
        ASSERT_TRUE(outcome.value) << test::describe(outcome.error);
    }
    static JSONValue timer(const QString& id)
    {
        return JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(id)},
                                           {QStringLiteral("kind"), JSONValue(QStringLiteral("timer"))},
                                           {QStringLiteral("minutes"), JSONValue(5)},
                                           {QStringLiteral("tzOffsetMinutes"), JSONValue(0)},
                                           {QStringLiteral("locale"), JSONValue(QStringLiteral("en"))}});
    }
    QList<QByteArray> uploads() const
    {
        QList<QByteArray> bodies;
        for (const auto& request : const_cast<ActivityEvents*>(this)->service().requests()) {
            if (request.path.endsWith("/life/events"))
                bodies.append(request.body);
        }
        return bodies;
    }

    QTemporaryDir folder;
    std::optional<NativeEventOutbox> outbox;
    std::shared_ptr<AuthSession> signedIn;
    const QString pet = QStringLiteral("pet-1");
};

TEST_F(ActivityEvents, FlushUploadsInNameOrderAndDeletesWhatWasAccepted)
{
    const QUrl origin = client->configuration().baseURL();
    const QString later = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000000");
    const QString earlier = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000000");
    outbox->enqueue(timer(later), QStringLiteral("user-1"), origin, pet);
    outbox->enqueue(timer(earlier), QStringLiteral("user-1"), origin, pet);
    service().clearRequests();

    const auto flushed = run(client->activity().flush(pet, &*outbox));
    ASSERT_FALSE(flushed.error) << test::describe(flushed.error);
    ASSERT_EQ(uploads().size(), 2);
    EXPECT_EQ(JSONValue::decode(uploads()[0]), timer(earlier));
    EXPECT_EQ(JSONValue::decode(uploads()[1]), timer(later));
    const auto request = service().requests().first();
    EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer token.one"));
    EXPECT_TRUE(outbox->pending(QStringLiteral("user-1"), origin, pet).isEmpty());

    // Nothing queued: no request at all.
    service().clearRequests();
    EXPECT_FALSE(run(client->activity().flush(pet, &*outbox)).error);
    EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(ActivityEvents, ARefusedUploadKeepsTheEventAndStopsTheFlush)
{
    const QUrl origin = client->configuration().baseURL();
    outbox->enqueue(timer(QUuid::createUuid().toString(QUuid::WithoutBraces)), QStringLiteral("user-1"), origin, pet);
    outbox->enqueue(timer(QUuid::createUuid().toString(QUuid::WithoutBraces)), QStringLiteral("user-1"), origin, pet);
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/events"),
                    Answer::json(422, "{\"error\":\"bad\"}"));
    service().clearRequests();
    const auto refused = run(client->activity().flush(pet, &*outbox));
    const auto error = refused.errorAs<PalvineError>();
    ASSERT_TRUE(error) << test::describe(refused.error);
    EXPECT_EQ(error->kind(), PalvineError::Kind::server);
    EXPECT_EQ(uploads().size(), 1);
    EXPECT_EQ(outbox->pending(QStringLiteral("user-1"), origin, pet).size(), 2);
}

TEST_F(ActivityEvents, AnotherAccountSigningInStopsTheFlushBeforeTheNextUpload)
{
    const QUrl origin = client->configuration().baseURL();
    const QString first = QStringLiteral("aaaaaaaa-0000-4000-8000-000000000000");
    const QString second = QStringLiteral("bbbbbbbb-0000-4000-8000-000000000000");
    outbox->enqueue(timer(first), QStringLiteral("user-1"), origin, pet);
    outbox->enqueue(timer(second), QStringLiteral("user-1"), origin, pet);
    // The first upload is answered only after the other account has signed in.
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/events"),
                    Answer::json(200, "{\"ok\":true}").after(std::chrono::milliseconds(300)));
    service().clearRequests();
    auto flush = start(client->activity().flush(pet, &*outbox));
    ASSERT_TRUE(service().waitForRequests(1));
    signIn(QStringLiteral("user-2"), QStringLiteral("token.two"));
    ASSERT_TRUE(test::spinUntil([&] { return flush->finished; }));
    EXPECT_TRUE(isCancellation(flush->error)) << test::describe(flush->error);
    EXPECT_EQ(uploads().size(), 1);
    // Both files stay for the first account: the accepted one will simply be sent again.
    EXPECT_EQ(outbox->pending(QStringLiteral("user-1"), origin, pet).size(), 2);
}

TEST_F(ActivityEvents, PostingQueuesFirstAndNeedsASignedInUser)
{
    const JSONValue event = timer(QUuid::createUuid().toString(QUuid::WithoutBraces));
    const auto posted = run(client->activity().post(event, pet, &*outbox));
    ASSERT_FALSE(posted.error) << test::describe(posted.error);
    EXPECT_EQ(uploads().size(), 1);

    run(signedIn->signOut());
    const auto refused =
        run(client->activity().post(timer(QUuid::createUuid().toString(QUuid::WithoutBraces)), pet, &*outbox));
    const auto error = refused.errorAs<PalvineError>();
    ASSERT_TRUE(error) << test::describe(refused.error);
    EXPECT_EQ(error->kind(), PalvineError::Kind::unauthenticated);
}

} // namespace
} // namespace palvine
