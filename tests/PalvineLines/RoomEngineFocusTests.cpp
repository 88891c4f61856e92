#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineLines/AppModelFixture.h"
#include "tests/PalvineLines/LinesTestSupport.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace palvine::test {
namespace {

using localservice::Answer;

const QString companionID = QStringLiteral("pet_mochi");

class RoomEngineFocusTest : public AppModelFixture {
protected:
    // Opens the companion again as a companion of `kit`.
    void openAs(const QString& kit)
    {
        QJsonObject detail =
            QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                               QStringLiteral("companion-detail.json")))
                .object();
        QJsonObject pet = detail.value("pet").toObject();
        QJsonObject kitTemplate = pet.value("template").toObject();
        kitTemplate.insert("kit", kit);
        pet.insert("template", kitTemplate);
        pet.remove("resolved_kit");
        detail.insert("pet", pet);
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"), Answer::json(200, QJsonValue(detail)));
        ASSERT_FALSE(run(model->reloadAndOpenCompanion(companionID)).error);
        playback->claim(owner, false);
    }

    void serveLines(const QJsonArray& lines)
    {
        const QJsonObject answer{{"lines", QJsonObject{{"cueFocusBreak", lines}}}};
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/lines"),
                        Answer::json(200, QJsonValue(answer)));
    }

    // Runs one cue; answers the texts it showed.
    QStringList cue(bool sound = true)
    {
        QStringList shown;
        service().clearRequests();
        playback->calls.clear();
        EXPECT_FALSE(run(room->cueFocusBreak(owner, sound, [&](QString text) { shown << text; })).error);
        spinUntil([&] { return !room->desktopReminderVoice().busy(); });
        return shown;
    }

    qsizetype linesAsked() const { return requestsTo(QStringLiteral("/life/lines"), "GET").size(); }
};

TEST_F(RoomEngineFocusTest, TheRestTitleFollowsTheCompanionsKind)
{
    const QList<std::pair<QString, const char*>> kinds = {
        {QStringLiteral("human@2"), "space.daily_tools.cueFocusBreak"},
        {QStringLiteral("human_memorial"), "space.daily_tools.cueFocusBreakMemorial"},
        {QStringLiteral("cat@fluffy"), "space.daily_tools.cueFocusBreakPet"},
        {QStringLiteral("robot"), "desktop.rest_title"},
    };
    for (const auto& [kit, key] : kinds) {
        openAs(kit);
        EXPECT_EQ(room->focusBreakTitle(), NativeCopy::text(key)) << kit.toStdString();
    }
}

TEST_F(RoomEngineFocusTest, AHumanCompanionShowsAFocusLineAndSpeaksItsRecording)
{
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/line-media"),
                    Answer::bytes(200, toneWav(), "audio/wav"));
    serveLines({QJsonObject{{"text", "Time to stretch."}, {"has_audio", true}}});
    openAs(QStringLiteral("human@2"));

    EXPECT_EQ(cue(), QStringList{QStringLiteral("Time to stretch.")});
    const auto asked = requestsTo(QStringLiteral("/life/lines"), "GET");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].queryValue(QStringLiteral("category")), std::optional<QString>(QStringLiteral("focus")));
    EXPECT_EQ(asked[0].queryValue(QStringLiteral("locale")), std::optional<QString>(NativeCopy::locale()));
    const auto media = requestsTo(QStringLiteral("/life/line-media"), "GET");
    ASSERT_EQ(media.size(), 1);
    EXPECT_EQ(media[0].queryValue(QStringLiteral("key")), std::optional<QString>(QStringLiteral("cueFocusBreak")));
    EXPECT_EQ(media[0].queryValue(QStringLiteral("index")), std::optional<QString>(QStringLiteral("0")));
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("startSpeaking")));
    EXPECT_TRUE(room->desktopReminderVoice().finished());

    // A recorded line without text is heard but not shown; a list without lines does nothing.
    serveLines({QJsonObject{{"has_audio", true}}});
    EXPECT_TRUE(cue().isEmpty());
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("startSpeaking")));
    serveLines({});
    EXPECT_TRUE(cue().isEmpty());
    EXPECT_FALSE(playback->calls.contains(QStringLiteral("startSpeaking")));
    // A line without a recording is only shown.
    serveLines({QJsonObject{{"text", "Breathe."}, {"has_audio", "yes"}}});
    EXPECT_EQ(cue(), QStringList{QStringLiteral("Breathe.")});
    EXPECT_FALSE(playback->calls.contains(QStringLiteral("startSpeaking")));
}

TEST_F(RoomEngineFocusTest, NoCueWithoutSoundForAnotherKindOrAnotherSurface)
{
    serveLines({QJsonObject{{"text", "Time to stretch."}, {"has_audio", false}}});
    openAs(QStringLiteral("dog"));
    EXPECT_TRUE(cue().isEmpty());
    EXPECT_EQ(linesAsked(), 0) << "only a human companion speaks the cue";

    openAs(QStringLiteral("human"));
    EXPECT_TRUE(cue(false).isEmpty());
    EXPECT_EQ(linesAsked(), 0) << "the reminder's sound is off";
    model->setSoundEnabled(false);
    EXPECT_TRUE(cue().isEmpty());
    EXPECT_EQ(linesAsked(), 0) << "the app's sound is off";
    model->setSoundEnabled(true);
    playback->claim(QUuid::createUuid(), false);
    EXPECT_TRUE(cue().isEmpty());
    EXPECT_EQ(linesAsked(), 0) << "another surface holds the stage";
    playback->claim(owner, false);
    EXPECT_EQ(cue(), QStringList{QStringLiteral("Time to stretch.")});
}

} // namespace
} // namespace palvine::test
