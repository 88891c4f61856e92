#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/Rooms/MacRoomPlayCatalog.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>

namespace palvine::test {
namespace {

const QStringList filmed = {QStringLiteral("idle"), QStringLiteral("touch_head"), QStringLiteral("happy"),
                            QStringLiteral("shake_paw")};

// The fixture companion with a filmed pack whose scene has the action clips ready.
QJsonObject filmedDetail(qint64 revision)
{
    QJsonObject detail = QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                            QStringLiteral("companion-detail.json")))
                             .object();
    QJsonArray clips;
    for (const QString& kind : filmed)
        clips.append(QJsonObject{{"kind", kind}, {"status", "ready"}, {"url", "/media/" + kind + ".mp4"}});
    const QJsonObject scene{{"id", "living_base"}, {"room_id", "living_room"}, {"look_id", "base"},
                            {"width", 1920},       {"height", 1080},           {"clips", clips}};
    detail.insert("pack", QJsonObject{{"pet", QJsonObject()},
                                      {"hub", QJsonObject{{"width", 1080}, {"height", 1350}}},
                                      {"clips", QJsonArray()},
                                      {"mode", "film"},
                                      {"scenes", QJsonArray{scene}},
                                      {"interactions", QJsonArray()}});
    detail.insert("state_revision", double(revision));
    return detail;
}

class MacRoomPlayCatalogMovesTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        serveStateRevisions(7);
        const auto revision = stateRevision;
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        [revision](const localservice::RecordedRequest&) {
                            return localservice::Answer::json(200, QJsonValue(filmedDetail(*revision)));
                        });
        service().route("GET", QStringLiteral("/api/auth/get-session"),
                        localservice::Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        playback = std::make_shared<FakeCompanionPlayback>();
        for (const QString& kind : filmed)
            playback->files.insert(kind, QUrl(QStringLiteral("file:///clips/") + kind + QStringLiteral(".mp4")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.playback = playback;
        options.defaults = defaults.get();
        model = std::make_unique<MacAppModel>(options);
        ASSERT_FALSE(run(model->restore()).error);
        playback->claim(context.id(), false);
    }
    void TearDown() override
    {
        model.reset();
        CompanionFixture::TearDown();
    }
    MacRoomPlayCatalog catalog()
    {
        MacRoomPlayCatalog made;
        made.model = model.get();
        made.context = &context;
        return made;
    }

    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<FakeCompanionPlayback> playback;
    std::unique_ptr<MacAppModel> model;
    MacWindowContext context;
};

TEST_F(MacRoomPlayCatalogMovesTest, ReadyActionsAreMovesAndAPickClosesTheSheetAndPlaysIt)
{
    ASSERT_TRUE(spinUntil([&] { return !model->availableActions().isEmpty(); }, 10000)) << "no actions offered";
    NativeSpacePlay play = catalog().spacePlay();
    ASSERT_FALSE(play.moves.isEmpty());
    for (const NativeSpacePlay::Move& move : play.moves) {
        EXPECT_TRUE(move.loaded) << move.id.toStdString();
        EXPECT_EQ(move.status, std::nullopt);
        EXPECT_EQ(move.category,
                  move.icon == QLatin1String("paw") ? QStringLiteral("touch") : QStringLiteral("activity"));
        EXPECT_FALSE(move.title.isEmpty());
    }
    const NativeSpacePlay::Move first = play.moves.first();

    // An action whose clip is ready nowhere is not offered at all.
    playback->files.remove(first.kind);
    bool listed = false;
    for (const NativeSpacePlay::Move& move : catalog().spacePlay().moves)
        listed = listed || move.id == first.id;
    EXPECT_EQ(listed, filmed.contains(first.kind)) << "the filmed scene still has it ready";

    // Another window holds the playback: the moves show, not loaded, with the reason.
    playback->claim(QUuid::createUuid(), false);
    const NativeSpacePlay blocked = catalog().spacePlay();
    ASSERT_FALSE(blocked.moves.isEmpty());
    EXPECT_FALSE(blocked.moves.first().loaded);
    EXPECT_EQ(blocked.moves.first().status, NativeCopy::text("play.otherWindow"));
    playback->claim(context.id(), false);
    playback->files.insert(first.kind, QUrl(QStringLiteral("file:///clips/x.mp4")));

    context.setPlayPresented(true);
    play.play(QStringLiteral("no.such.move"));
    EXPECT_TRUE(context.playPresented()) << "an unknown pick does nothing";
    play.play(first.id);
    EXPECT_FALSE(context.playPresented());
    ASSERT_TRUE(spinUntil([&] { return !playback->plays.isEmpty(); }, 10000));
    EXPECT_EQ(playback->plays.first().kind, first.kind);
}

} // namespace
} // namespace palvine::test
