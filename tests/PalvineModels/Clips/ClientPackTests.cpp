#include "PalvineModels/Clips/ClientPack.h"
#include "PalvineModels/Clips/MediaContainer.h"
#include "PalvineModels/Clips/MediaRefreshMoment.h"
#include "tests/PalvineModels/fixtures/ModelsFixtures.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

ClientPack fixturePack()
{
    return coding::decode<ClientPack>(JSONValue::decode(test::modelsFixture("companion-detail.json"))["pack"],
                                      coding::wire);
}

// A minimal pack on the wire with `patch` spliced into its top level.
QByteArray pack(const char* clips, const char* rest = R"(, "pet": {}, "interactions": [])")
{
    return QStringLiteral(R"({"hub": {"width": 10, "height": 20}, "mode": "film", "scenes": [], "clips": %1 %2})")
        .arg(QString::fromUtf8(clips), QString::fromUtf8(rest))
        .toUtf8();
}

} // namespace

TEST(ClientPack, DecodesTheServicePackOfACompanion)
{
    const ClientPack pack = fixturePack();
    EXPECT_EQ(pack.mode, QStringLiteral("film"));
    EXPECT_EQ(pack.pet["kit"].string(), QStringLiteral("dog@2"));
    EXPECT_EQ(pack.hub.width, 1080);
    EXPECT_EQ(pack.hub.posterURL(), pack.hub.posterUrl);
    ASSERT_EQ(pack.clips.size(), 4);

    const ClientClip& speak = pack.clips[1];
    EXPECT_EQ(speak.kind, QStringLiteral("speak_loop"));
    EXPECT_EQ(speak.durationMs, 3200);
    EXPECT_EQ(speak.cutPoints, (QList<qint64>{800, 1600, 2400}));
    EXPECT_EQ(speak.seamL1, 0.0125); // seam_l1 on the wire
    ASSERT_TRUE(speak.speechMotion);
    EXPECT_EQ(speak.speechMotion->sourceSha256.size(), 64);
    EXPECT_TRUE(speak.speechMotion->idleSourceSha256);
    EXPECT_EQ(speak.speechMotion->closedWindows[0], (QList<double>{0, 180.5}));
    EXPECT_EQ(speak.speechMotion->idleExitWindows.size(), 2);

    const ClientClip& pending = pack.clips[3];
    EXPECT_EQ(pending.status, QStringLiteral("pending"));
    EXPECT_FALSE(pending.url);
    EXPECT_FALSE(pending.interrupt); // readers take it as "play_through"

    ASSERT_EQ(pack.scenes.size(), 1);
    const ClientScene& scene = pack.scenes[0];
    EXPECT_EQ(scene.lookId, QStringLiteral("base"));
    EXPECT_EQ(scene.keyframeURL(), scene.keyframeUrl);
    EXPECT_EQ(scene.clips[1].camera.value()["move"].string(), QStringLiteral("static"));
    EXPECT_EQ(scene.stations.value()["sofa"]["x"].number(), 0.62);
    EXPECT_EQ(pack.interactions.size(), 2);
    EXPECT_EQ(pack.voice.value()["voice_asset_id"].string(), QStringLiteral("voice_warm_02"));
}

TEST(ClientPack, EncodesDeterministicallyAndDecodesBackUnderBothKeyForms)
{
    const ClientPack pack = fixturePack();
    for (const auto& options : {coding::wire, coding::propertyNames}) {
        const QByteArray first = coding::encodeToBytes(pack, options);
        EXPECT_EQ(coding::encodeToBytes(coding::decode<ClientPack>(first, options), options), first);
    }
    const JSONValue local = coding::encode(pack.scenes[0], coding::propertyNames);
    EXPECT_TRUE(local.object().contains(QStringLiteral("keyframeUrl")));
    EXPECT_FALSE(local.object().contains(QStringLiteral("keyframeURL"))); // the alias is never written
    EXPECT_EQ(coding::encode(pack.clips[1], coding::wire)["speech_motion"]["idle_exit_windows"].array().size(), 2);
}

TEST(ClientClip, AClipOfKindAndStatusOnlyEncodesToThoseKeys)
{
    const auto clip = coding::decode<ClientClip>(QByteArray(R"({"kind": "idle", "status": "ready"})"), coding::wire);
    EXPECT_FALSE(clip.url || clip.durationMs || clip.speechMotion || clip.camera || clip.seamL1 || clip.motion);
    EXPECT_EQ(coding::encode(clip, coding::propertyNames).object().keys(), (QStringList{"kind", "status"}));
}

TEST(ClientPack, FollowsTheRequiredAndOptionalRulesOfEveryRecord)
{
    struct Case {
        QByteArray json;
        bool decodes;
    };
    const Case cases[] = {
        {pack("[]"), true},
        {pack(R"([{"kind": "idle"}])"), false}, // clip without status
        {pack(R"([{"kind": "idle", "status": "ready", "duration_ms": 1500.5}])"), false},
        {pack(R"([{"kind": "idle", "status": "ready", "duration_ms": null}])"), true},
        {pack(R"([{"kind": "idle", "status": "ready", "has_audio": 1}])"), false},
        {pack(R"([{"kind": "idle", "status": "ready", "motion": 1}])"), true}, // reals take any number
        {pack(R"([{"kind": "idle", "status": "ready", "cut_points": [1, 2.5]}])"), false},
        {pack("[]", R"(, "pet": null, "interactions": [])"), true},
        {pack("[]", R"(, "interactions": [])"), false}, // pack without pet
        {pack("[]", R"(, "pet": {})"), false},          // pack without interactions
        {pack("[]", R"(, "pet": {}, "interactions": [], "voice": null)"), true},
        {pack("[]", R"(, "pet": {}, "interactions": [], "scenes": [{"id": "s", "room_id": "r", "look_id": "base",
                        "width": 1, "height": 1, "clips": []}])"),
         true}, // scene without interactions
        {pack("[]", R"(, "pet": {}, "interactions": [], "scenes": [{"id": "s", "room_id": "r", "look_id": "base",
                        "width": 1, "height": 1, "clips": [{"kind": "idle"}]}])"),
         false},
        {pack(R"([{"kind": "speak_loop", "status": "ready", "speech_motion": {"source_sha256": "ab",
                    "closed_windows": [], "idle_exit_windows": []}}])"),
         true},
        {pack(R"([{"kind": "speak_loop", "status": "ready", "speech_motion": {"source_sha256": "ab",
                    "closed_windows": []}}])"),
         false},
        {pack(R"([{"kind": "speak_loop", "status": "ready", "speech_motion": {"source_sha256": "ab",
                    "closed_windows": [["1", 2]], "idle_exit_windows": []}}])"),
         false},
    };
    for (const Case& c : cases) {
        if (c.decodes)
            EXPECT_NO_THROW(coding::decode<ClientPack>(c.json, coding::wire)) << c.json.constData();
        else
            EXPECT_THROW(coding::decode<ClientPack>(c.json, coding::wire), DecodingError) << c.json.constData();
    }
    const auto nullPet = coding::decode<ClientPack>(pack("[]", R"(, "pet": null, "interactions": [])"), coding::wire);
    EXPECT_EQ(nullPet.pet.kind(), JSONValue::Kind::null);
}

TEST(SpeechMotion, KeepsWindowsThePlaybackWillIgnore)
{
    const auto motion = coding::decode<SpeechMotion>(
        QByteArray(R"({"source_sha256": "x", "closed_windows": [[100, 50], [1, 2, 3]], "idle_exit_windows": [[]]})"),
        coding::wire);
    EXPECT_EQ(motion.closedWindows, (QList<QList<double>>{{100, 50}, {1, 2, 3}}));
    EXPECT_EQ(motion.idleExitWindows, (QList<QList<double>>{{}}));
}

TEST(MediaContainer, RecognisesMp4BrandsFromTheFirstBytes)
{
    const auto box = [](const QByteArray& marker, const QByteArray& brand) {
        return QByteArray::fromHex("00000020") + marker + brand + QByteArray::fromHex("00000200");
    };
    const std::pair<QByteArray, std::optional<QString>> cases[] = {
        {box("ftyp", "isom"), QStringLiteral("mp4")},
        {box("ftyp", "M4V "), QStringLiteral("mp4")},
        {box("ftyp", "dash"), QStringLiteral("mp4")},
        {box("ftyp", "isom").left(12), QStringLiteral("mp4")},
        {box("ftyp", "isom").left(11), std::nullopt},
        {box("ftyp", "m4v "), std::nullopt},
        {box("ftyp", "qt  "), std::nullopt},
        {box("ftyp", QByteArray::fromHex("69736fe9")), std::nullopt},
        {box("FTYP", "isom"), std::nullopt},
        {box(QByteArray::fromHex("667479f0"), "isom"), std::nullopt},
        {QByteArray(), std::nullopt},
    };
    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ(MediaContainer::movieSuffix(bytes), expected) << bytes.toHex().constData();
}

TEST(MediaRefreshMoment, AlwaysWritesAllSixKeysWithTheirOwnNames)
{
    const JSONValue quiet = coding::encode(MediaRefreshMoment{std::nullopt, false, false, false, false, false});
    EXPECT_EQ(quiet, JSONValue::decode(R"({"sinceInteractMs": null, "speaking": false, "meeting": false,
                                            "away": false, "performing": false, "waiting": false})"));
    const JSONValue busy = coding::encode(MediaRefreshMoment{1250.5, true, false, true, false, true}, coding::wire);
    EXPECT_EQ(busy, JSONValue::decode(R"({"sinceInteractMs": 1250.5, "speaking": true, "meeting": false,
                                           "away": true, "performing": false, "waiting": true})"));
    EXPECT_THROW(coding::encode(MediaRefreshMoment{std::nan(""), false, false, false, false, false}), EncodingError);
}

} // namespace palvine
