#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/MeetingEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/SnapshotEndpoints.h"
#include "tests/PalvineTransport/ClientFixture.h"
#include "tests/PalvineTransport/Stores/LogCapture.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "Platform/Async/CancellationError.h"

#include "tools/localservice/core/Fixtures.h"

#include <QDir>
#include <QFile>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

const char* const startupCategory = "palvine.com.palvine.app.Startup";

QByteArray mediaFixture(const QString& name)
{
    QFile file(QDir(localservice::Fixtures::defaultFolder()).filePath(QStringLiteral("media/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A client with its default stores in a folder of the test, and user "user-1" signed in through the
// session check.
class LocalState : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        signInAs(QStringLiteral("user-1"));
        service().clearRequests();
    }

    void activate()
    {
        run(client->activateLocalAccount(QStringLiteral("user-1")));
        ASSERT_EQ(client->localAccount(), QStringLiteral("user-1"));
        ASSERT_TRUE(client->savedMedia());
    }

    qsizetype requestsTo(const QByteArray& path)
    {
        qsizetype count = 0;
        for (const auto& request : service().requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
};

TEST_F(LocalState, SavedMediaServesTheSecondFetchOfTheLocalAccountFromDisk)
{
    service().route("GET", "/api/native/v1/companions/{id}/life/media/{name}",
                    Answer::bytes(200, "voice-bytes", "audio/mpeg"));
    const QByteArray path = "/api/native/v1/companions/pet_1/life/media/hello";

    // Not yet the local account: nothing is kept, each fetch downloads.
    EXPECT_EQ(run(client->lifeMedia("pet_1", "hello")).value, QByteArray("voice-bytes"));
    EXPECT_EQ(run(client->lifeMedia("pet_1", "hello")).value, QByteArray("voice-bytes"));
    EXPECT_EQ(requestsTo(path), 2);

    activate();
    service().clearRequests();
    LogCapture log(startupCategory);
    EXPECT_EQ(run(client->lifeMedia("pet_1", "hello")).value, QByteArray("voice-bytes"));
    EXPECT_EQ(run(client->lifeMedia("pet_1", "hello")).value, QByteArray("voice-bytes"));
    EXPECT_EQ(requestsTo(path), 1) << "the second fetch is served from the saved media";
    EXPECT_EQ(log.linesStartingWith("media_download").value(0), QStringLiteral("media_download downloaded_bytes=11"));
    EXPECT_EQ(log.linesStartingWith("media_hit"), QStringList{QStringLiteral("media_hit downloaded_bytes=0 bytes=11")});

    // A cached file larger than the fetch's cap is downloaded again.
    service().clearRequests();
    const auto request = run(client->authorizedRequest(QString::fromLatin1(path.mid(1)), QStringLiteral("GET")));
    ASSERT_TRUE(request.value);
    const auto capped = run(client->mediaData(*request.value, 5, QStringLiteral("audio/")));
    ASSERT_TRUE(capped.errorAs<PalvineError>());
    EXPECT_EQ(capped.errorAs<PalvineError>()->kind(), PalvineError::Kind::oversizedStream);
    EXPECT_EQ(requestsTo(path), 1);
}

TEST_F(LocalState, SkillMediaFilesAreLeasedFromTheSavedMedia)
{
    const QByteArray clip = mediaFixture(QStringLiteral("clip.mp4"));
    ASSERT_FALSE(clip.isEmpty());
    service().route("GET", "/api/native/v1/companions/{id}/life/skill-media", Answer::bytes(200, clip, "video/mp4"));
    const QString media = QStringLiteral("/api/native/v1/companions/pet_1/life/skill-media?take=2&scene=park");

    // The first call makes the signed-in user the local account and downloads; the second needs no request.
    const auto first = run(client->skillMediaFile("pet_1", media, false));
    ASSERT_TRUE(first.value) << describe(first.error);
    EXPECT_EQ(client->localAccount(), QStringLiteral("user-1"));
    const auto second = run(client->skillMediaFile("pet_1", media, false));
    ASSERT_TRUE(second.value) << describe(second.error);
    EXPECT_EQ(requestsTo("/api/native/v1/companions/pet_1/life/skill-media"), 1);
    EXPECT_EQ(fileBytes(second.value->file), clip);
    EXPECT_EQ(first.value->file, second.value->file);
    run(first.value->finish());
    run(second.value->finish());

    // A picture answered with a clip's media type is refused.
    const auto picture =
        run(client->skillMediaFile("pet_1", "/api/native/v1/companions/pet_1/life/skill-media?take=3", true));
    ASSERT_TRUE(picture.errorAs<PalvineError>());
    EXPECT_EQ(picture.errorAs<PalvineError>()->kind(), PalvineError::Kind::invalidResponse);

    // Nobody signed in: refused before anything is sent.
    service().route("GET", "/api/auth/get-session", Answer::json(401, "{}"));
    run(auth->restore());
    ASSERT_FALSE(auth->user());
    service().clearRequests();
    const auto signedOut = run(client->skillMediaFile("pet_1", media, false));
    ASSERT_TRUE(signedOut.errorAs<PalvineError>());
    EXPECT_EQ(signedOut.errorAs<PalvineError>()->kind(), PalvineError::Kind::unauthenticated);
    EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(LocalState, SavedPosterCacheBelongsToTheSignedInUser)
{
    const auto posters = run(client->savedPosterCache());
    ASSERT_TRUE(posters.value && *posters.value) << describe(posters.error);
    EXPECT_EQ(client->localAccount(), QStringLiteral("user-1"));
    EXPECT_EQ(*posters.value, client->savedPosters());

    service().route("GET", "/api/auth/get-session", Answer::json(401, "{}"));
    run(auth->restore());
    const auto signedOut = run(client->savedPosterCache());
    ASSERT_TRUE(signedOut.errorAs<PalvineError>());
    EXPECT_EQ(signedOut.errorAs<PalvineError>()->kind(), PalvineError::Kind::unauthenticated);
}

TEST_F(LocalState, AccountRouteMediaGoesThroughTheAccountStoreWhileSignedIn)
{
    activate();
    const auto bytes = run(client->protectedMedia("/api/pet-assets/mochi-idle.mp4"));
    ASSERT_TRUE(bytes.value) << describe(bytes.error);
    EXPECT_EQ(*bytes.value, mediaFixture(QStringLiteral("clip.mp4")));
    ASSERT_EQ(requestsTo("/api/pet-assets/mochi-idle.mp4"), 1);
    EXPECT_EQ(service().requests().last().header("Authorization"), QByteArray("Bearer token-1"));
}

TEST_F(LocalState, GoodAnswersOfTheLocalAccountBecomeItsSnapshots)
{
    // Before the account is local nothing is kept.
    ASSERT_TRUE(run(client->companions().collection()).value);
    EXPECT_FALSE(run(client->cached().companions()).value.value());

    activate();
    const auto live = run(client->companions().collection());
    ASSERT_TRUE(live.value) << describe(live.error);
    const auto cached = run(client->cached().companions()).value.value();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->pets.size(), live.value->pets.size());

    const auto detail = run(client->companions().detail("pet_mochi"));
    ASSERT_TRUE(detail.value) << describe(detail.error);
    const auto cachedDetail = run(client->cached().companionDetail("pet_mochi")).value.value();
    ASSERT_TRUE(cachedDetail);
    EXPECT_EQ(cachedDetail->pet.id, detail.value->pet.id);

    const auto day = run(client->meeting().day("pet_mochi", "park", {}));
    ASSERT_TRUE(day.value) << describe(day.error);
    const auto cachedDay = run(client->cached().meetingDay("pet_mochi", "park")).value.value();
    ASSERT_TRUE(cachedDay);
    EXPECT_EQ(cachedDay->discovered, day.value->discovered);
    EXPECT_EQ(cachedDay->envelopes.size(), day.value->envelopes.size());

    // The store writes inside the client's local state folder.
    EXPECT_TRUE(QDir(localState.path() + QStringLiteral("/PalvineSnapshots")).exists());

    // Clearing the local account forgets them.
    run(client->clearLocalAccount());
    activate();
    EXPECT_FALSE(run(client->cached().companions()).value.value());
}
