#include "PalvineTransport/Transport/Endpoints/DeletionEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Stores/NativeSnapshotStore.h"

#include <QFile>
#include <QTemporaryDir>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

// A client whose snapshots live in a real store in a temporary folder, with user "u1" signed in and
// snapshots of the list and of two companions.
class CompanionDeletion : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        ASSERT_TRUE(folder.isValid());
        snapshots = std::make_shared<NativeSnapshotStore>(url("/").toString(), folder.path(), 1);
        snapshots->activate("u1");
        for (const QString& key : keys)
            snapshots->write("{}", key, "u1");
        startSession();
        signIn("u1");
    }

    // A fresh sign-in session that knows the local service, nobody signed in yet, and a client over it.
    void startSession()
    {
        AuthSession::Options sessionOptions;
        sessionOptions.trustedCertificates = {certificate().certificate};
        sessionOptions.clock = clock;
        auth = std::make_shared<AuthSession>(APIConfiguration(url("/"), 100), store, sessionOptions);
        PalvineClient::Options options;
        options.trustedCertificates = {certificate().certificate};
        options.clock = clock;
        options.snapshots = snapshots;
        client = std::make_unique<PalvineClient>(APIConfiguration(url("/"), 100), auth, options);
    }

    // Through the session check, as the application does: the service names the user of the token.
    void signIn(const QString& id)
    {
        service().route("GET", "/api/auth/get-session",
                        Answer::json(200, QByteArray(R"({"session":{"id":"ses_1"},"user":{"id":")") + id.toUtf8() +
                                              R"(","email":"mina@example.com","name":"Mina"}})"));
        const auto outcome = run(auth->restore());
        ASSERT_FALSE(outcome.error) << describe(outcome.error);
        ASSERT_TRUE(auth->user());
    }

    // The service no longer knows the token: the session signs out here.
    void signOut()
    {
        service().route("GET", "/api/auth/get-session", Answer::json(401, "{}"));
        run(auth->restore());
        ASSERT_FALSE(auth->user());
    }

    bool stored(const QString& key) const { return QFile::exists(snapshots->fileFor(key, "u1")); }

    QTemporaryDir folder;
    std::shared_ptr<NativeSnapshotStore> snapshots;
    const QStringList keys{"api/companions", "api/native/v1/companions/pet_mochi",
                           "api/native/v1/companions/pet_mochi2"};
};

TEST_F(CompanionDeletion, DeletedOrGoneForgetsTheCompanionsSnapshotsAndStartsANewEpoch)
{
    for (const int status : {204, 404}) {
        for (const QString& key : keys)
            snapshots->write("{}", key, "u1");
        service().route("DELETE", "/api/companions/{id}", Answer::json(status, "{}"));
        const QUuid epoch = client->localEpoch();
        const auto outcome = run(client->deletion().deleteCompanion("pet_mochi"));
        ASSERT_FALSE(outcome.error) << status << describe(outcome.error);
        EXPECT_EQ(service().requests().last().path, "/api/companions/pet_mochi");
        EXPECT_EQ(service().requests().last().method, "DELETE");
        EXPECT_NE(client->localEpoch(), epoch);
        EXPECT_FALSE(stored(keys[0]));
        EXPECT_FALSE(stored(keys[1]));
        EXPECT_TRUE(stored(keys[2])) << "a companion whose identifier extends the deleted one's keeps its snapshot";
    }
}

TEST_F(CompanionDeletion, ARefusalTouchesNothingLocal)
{
    service().route("DELETE", "/api/companions/{id}", Answer::bytes(409, "busy \xc3", "text/plain"));
    const QUuid epoch = client->localEpoch();
    const auto failure = palvineError(run(client->deletion().deleteCompanion("pet_mochi")).error);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status(), 409);
    EXPECT_EQ(failure->body(), QStringLiteral("busy \uFFFD"));
    EXPECT_EQ(client->localEpoch(), epoch);
    for (const QString& key : keys)
        EXPECT_TRUE(stored(key)) << key.toStdString();
}

TEST_F(CompanionDeletion, AChangeOfAccountDuringTheCallSkipsTheCleanUp)
{
    struct Row {
        const char* name;
        std::optional<QString> before;
        std::optional<QString> during;
    };
    // "Nobody signed in at the start" keeps a stored token: the request is still sent.
    const QList<Row> rows{{"another account meanwhile", "u1", "u2"},
                          {"nobody signed in at the start", std::nullopt, "u1"},
                          {"signed out meanwhile", "u1", std::nullopt}};
    for (const Row& row : rows) {
        setToken("token-1");
        startSession();
        if (row.before)
            signIn(*row.before);
        service().route("DELETE", "/api/companions/{id}",
                        Answer::json(200, "{}").after(std::chrono::milliseconds(200)));
        service().clearRequests();
        const QUuid epoch = client->localEpoch();
        auto outcome = start(client->deletion().deleteCompanion("pet_mochi"));
        ASSERT_TRUE(service().waitForRequests(1)) << row.name;
        if (row.during)
            signIn(*row.during);
        else
            signOut();
        ASSERT_TRUE(spinUntil([&] { return outcome->finished; }));
        EXPECT_FALSE(outcome->error) << row.name << describe(outcome->error);
        EXPECT_EQ(client->localEpoch(), epoch) << row.name;
        EXPECT_TRUE(stored(keys[1])) << row.name;
    }
}
