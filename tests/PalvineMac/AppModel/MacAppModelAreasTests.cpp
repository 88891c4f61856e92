#include "PalvineKit/Reminders/NativeICalendarReminderStore.h"
#include "PalvineKit/Reminders/NativeTaskReminders.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace palvine::test {
namespace {

using localservice::Answer;
using namespace std::chrono_literals;

QByteArray companionList(const QStringList& ids)
{
    QStringList pets;
    for (const QString& id : ids) {
        pets.append(
            QStringLiteral(R"({"id":"%1","name":"%1","personality":"calm","scene_id":"living_room",)"
                           R"("state":{"affection":40,"streak_days":1,"touches_day":"","touches_today":0},)"
                           R"("settings":{},"created_at":"2024-04-28T09:30:00Z","day_count":1,)"
                           R"("resolved_kit":"%2"})")
                .arg(id, id.contains(QLatin1String("memorial")) ? QStringLiteral("memorial") : QStringLiteral("dog")));
    }
    return QStringLiteral(R"({"pets":[%1]})").arg(pets.join(QLatin1Char(','))).toUtf8();
}

JSONValue target(const char* json)
{
    return JSONValue::decode(QByteArray(json));
}

std::string describe(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return typeid(e).name() + std::string(": ") + e.what();
    }
    return {};
}

// The fixture companion filmed in one scene, "living_base", with these clips.
QJsonObject filmedDetail(const QJsonArray& clips, qint64 revision)
{
    QJsonObject detail = QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                            QStringLiteral("companion-detail.json")))
                             .object();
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

// The real model against the local service, with two companions and the account's task reminders
// kept in this test's own settings and reminder folder. No notification centre: scheduling is the
// reminders' own concern and is tested with them.
class MacAppModelAreasTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        serveStateRevisions(7);
        serveDetailAtCurrentRevision();
        service().route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, sessionAnswer()));
        service().route(
            "GET", QStringLiteral("/api/companions"),
            Answer::json(200, companionList({QStringLiteral("pet_mochi"), QStringLiteral("pet_memorial")})));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        reminders = std::make_unique<NativeTaskReminders>(
            *defaults,
            std::make_shared<NativeICalendarReminderStore>(*defaults, localState.filePath(QStringLiteral("reminders"))),
            nullptr, clock);
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.playback = playback;
        options.defaults = defaults.get();
        options.taskReminders = reminders.get();
        options.signOutNotifications = MacAppModel::defaultSignOutNotifications(reminders.get());
        model = std::make_unique<MacAppModel>(options);
    }

    void TearDown() override
    {
        model.reset();
        reminders.reset();
        CompanionFixture::TearDown();
    }

    QString scope() const { return url(QStringLiteral("/")).toString(QUrl::FullyEncoded) + "/user_ada"; }

    void restoreAndSettle()
    {
        ASSERT_FALSE(run(model->restore()).error);
        ASSERT_EQ(model->selectedID(), std::optional<QString>(QStringLiteral("pet_mochi")));
        ASSERT_TRUE(spinUntil([&] { return reminders->scope() == scope() && !reminders->working(); }))
            << "the reminders were not activated for the account";
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<FakeCompanionPlayback> playback = std::make_shared<FakeCompanionPlayback>();
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<NativeTaskReminders> reminders;
    std::unique_ptr<MacAppModel> model;
};

TEST_F(MacAppModelAreasTest, TaskRemindersFollowTheAccountsCompanionsOpenTheirRoomAndLeaveWithTheAccount)
{
    restoreAndSettle();
    // Both companions' tasks were read; the memorial one is known as such.
    EXPECT_EQ(requestsTo(QStringLiteral("/api/companions/pet_mochi/tasks"), "GET").size(), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/companions/pet_memorial/tasks"), "GET").size(), 1);
    QStringList owners;
    for (const NativeTaskReminder& task : reminders->tasks())
        owners.append(task.petID + (task.memorial ? "/memorial" : ""));
    owners.sort();
    EXPECT_EQ(owners, (QStringList{QStringLiteral("pet_memorial/memorial"), QStringLiteral("pet_mochi")}));

    // A changed task of one companion refreshes that companion alone.
    NotificationCenter::shared().post(palvineReminderChanged,
                                      {{QStringLiteral("object"), QStringLiteral("pet_mochi")}});
    ASSERT_TRUE(spinUntil([&] { return requestsTo(QStringLiteral("/api/companions/pet_mochi/tasks")).size() == 2; }));
    ASSERT_TRUE(spinUntil([&] { return !reminders->working(); }));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/companions/pet_memorial/tasks")).size(), 1);

    // A reminder's room: the companion opens, then the windows are asked to show it.
    ASSERT_TRUE(reminders->openRoom);
    reminders->openRoom(QStringLiteral("pet_memorial"));
    ASSERT_TRUE(spinUntil([&] { return model->requests().updateTarget().has_value(); }));
    EXPECT_EQ(model->selectedID(), std::optional<QString>(QStringLiteral("pet_memorial")));
    EXPECT_EQ(*model->requests().updateTarget(), target(R"({"type":"companion","pet_id":"pet_memorial"})"));
    model->setUpdateTargetValue(std::nullopt);
    reminders->openRoom(QStringLiteral("pet_unknown"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(model->requests().updateTarget());

    ASSERT_FALSE(run(model->signOut(true)).error);
    EXPECT_TRUE(reminders->scope().isEmpty());
    EXPECT_TRUE(reminders->tasks().isEmpty());
    EXPECT_FALSE(reminders->openRoom);
}

TEST_F(MacAppModelAreasTest, AnUpdateTargetIsAcceptedOnlyForAKnownKindAndCompanion)
{
    restoreAndSettle();
    const struct {
        const char* json;
        bool accepted;
    } cases[] = {
        {R"({"type":"create","anything":[1,2]})", true},
        {R"({"type":"companion","pet_id":"pet_mochi","playbook":"chat"})", true},
        {R"({"type":"companion","pet_id":"pet_unknown"})", false},
        {R"({"type":"companion"})", false},
        {R"({"type":7,"pet_id":"pet_mochi"})", false},
        {R"({"type":"studio"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        model->setUpdateTargetValue(target(R"({"type":"create","before":true})"));
        EXPECT_EQ(model->setUpdateTarget(target(c.json)), c.accepted);
        EXPECT_EQ(*model->requests().updateTarget(),
                  c.accepted ? target(c.json) : target(R"({"type":"create","before":true})"));
    }
    QSignalSpy changes(model.get(), &MacAppModel::changed);
    EXPECT_TRUE(model->setUpdateTarget(target(R"({"type":"create"})")));
    EXPECT_TRUE(model->setUpdateTarget(target(R"({"type":"create"})")));
    EXPECT_EQ(changes.size(), 1) << "the same target twice notifies once";
}

TEST_F(MacAppModelAreasTest, AChatOnRequestMarksTheEventOpensTheCompanionPostsOneRequestAndReloadsTheHistory)
{
    restoreAndSettle();
    const qsizetype histories = requestsTo(QStringLiteral("/api/companions/pet_mochi/chat"), "GET").size();

    // The companion already open, no event: no opening, a request and a fresh history.
    const qint64 selection = model->selectionEpoch();
    auto outcome = run(model->openNoteChat(QStringLiteral("pet_mochi"), std::nullopt));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value, std::optional<bool>(true));
    EXPECT_EQ(model->selectionEpoch(), selection);
    ASSERT_TRUE(model->requests().noteChatRequest());
    EXPECT_EQ(model->requests().noteChatRequest()->account, QStringLiteral("user_ada"));
    EXPECT_EQ(model->requests().noteChatRequest()->petID, QStringLiteral("pet_mochi"));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/companions/pet_mochi/chat"), "GET").size(), histories + 1);
    EXPECT_TRUE(requestsTo(QStringLiteral("/read"), "POST").isEmpty());

    // Another companion with an event the service cannot mark: it still opens and shows, answering false.
    const QUuid first = model->requests().noteChatRequest()->id;
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/events/{eventID}/read"),
                    Answer::json(500, "{}"));
    outcome = run(model->openNoteChat(QStringLiteral("pet_memorial"), QStringLiteral("evt_1")));
    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.value, std::optional<bool>(false));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/native/v1/companions/pet_memorial/events/evt_1/read"), "POST").size(), 1);
    EXPECT_EQ(model->selectedID(), std::optional<QString>(QStringLiteral("pet_memorial")));
    ASSERT_TRUE(model->requests().noteChatRequest());
    EXPECT_NE(model->requests().noteChatRequest()->id, first);
    EXPECT_EQ(model->requests().noteChatRequest()->petID, QStringLiteral("pet_memorial"));

    // A companion the model does not list: nothing is marked or posted.
    model->requests().setNoteChatRequest(std::nullopt);
    outcome = run(model->openNoteChat(QStringLiteral("pet_unknown"), QStringLiteral("evt_2")));
    EXPECT_EQ(outcome.value, std::optional<bool>(false));
    EXPECT_FALSE(model->requests().noteChatRequest());
    EXPECT_TRUE(requestsTo(QStringLiteral("/evt_2/read")).isEmpty());
}

TEST_F(MacAppModelAreasTest, AFailedHistoryShowsItsTextUnlessTheRoomWasOpenedAgain)
{
    restoreAndSettle();
    service().route("GET", QStringLiteral("/api/companions/{id}/chat"), Answer::json(500, "{}"));
    ASSERT_FALSE(run(model->refreshReplyHistory(QStringLiteral("pet_mochi"))).error);
    EXPECT_EQ(model->error(),
              std::optional<QString>(NativeCopy::text("shell.reply_received_history_could_not_refresh")));
    EXPECT_FALSE(model->errorIsReply());

    // The history of another companion than the selected one is not even asked for.
    const qsizetype asked = requestsTo(QStringLiteral("/chat"), "GET").size();
    ASSERT_FALSE(run(model->refreshReplyHistory(QStringLiteral("pet_memorial"))).error);
    EXPECT_EQ(requestsTo(QStringLiteral("/chat"), "GET").size(), asked);

    // Failing after the room was opened again: silent.
    model->setError(std::nullopt);
    service().route("GET", QStringLiteral("/api/companions/{id}/chat"), Answer::json(500, "{}").after(300ms));
    auto refreshing = start(model->refreshReplyHistory(QStringLiteral("pet_mochi")));
    ASSERT_TRUE(service().waitForRequests(asked + 1));
    service().route("GET", QStringLiteral("/api/companions/{id}/chat"), Answer::json(200, R"({"messages":[]})"));
    auto reopening = start(model->openCompanion(model->companions().first()));
    ASSERT_TRUE(spinUntil([&] { return refreshing->finished && reopening->finished; }));
    EXPECT_FALSE(model->error());
    EXPECT_TRUE(model->messages().isEmpty()) << "the new opening's history stands";
}

TEST_F(MacAppModelAreasTest, OnlyThePlayingSurfaceHoldsTheVoiceAndEveryChangeReappliesTheMute)
{
    const QUuid window = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    model->setSoundEnabled(false);
    ASSERT_TRUE(playback->muted);

    // A surface that does not play the companion: nothing changes, not even the mute.
    playback->muted = false;
    model->setVoiceConversationActive(true, window);
    EXPECT_FALSE(model->voiceConversationOwner());
    EXPECT_FALSE(playback->muted) << "the mute was not re-applied";

    // The playing surface speaks even with sound off; a release by another surface keeps it.
    playback->claim(window, false);
    model->setVoiceConversationActive(true, window);
    EXPECT_EQ(model->voiceConversationOwner(), std::optional<QUuid>(window));
    EXPECT_FALSE(playback->muted);
    playback->muted = true;
    model->setVoiceConversationActive(false, other);
    EXPECT_EQ(model->voiceConversationOwner(), std::optional<QUuid>(window));
    EXPECT_FALSE(playback->muted) << "re-applied on any release";
    model->setVoiceConversationActive(false, window);
    EXPECT_FALSE(model->voiceConversationOwner());
    EXPECT_TRUE(playback->muted);

    // A dictation mutes and pauses the ambience; its end brings them back only in a live room.
    model->setSoundEnabled(true);
    model->setDictating(true);
    EXPECT_TRUE(model->dictating());
    EXPECT_TRUE(playback->muted);
    EXPECT_EQ(playback->ambienceActive, std::optional<bool>(false));
    model->setDictating(false);
    EXPECT_FALSE(playback->muted);
    EXPECT_EQ(playback->ambienceActive, std::optional<bool>(true));
    playback->releaseOwner();
    model->setDictating(true);
    model->setDictating(false);
    EXPECT_EQ(playback->ambienceActive, std::optional<bool>(false)) << "no window plays the companion";
}

TEST_F(MacAppModelAreasTest, TheOpenCompanionsSceneFilmAndTheUsersName)
{
    EXPECT_EQ(model->userDisplayName(), QString());
    EXPECT_EQ(model->currentSceneID(), QString());
    QJsonObject session = QJsonDocument::fromJson(sessionAnswer()).object();
    QJsonObject user = session.value("user").toObject();
    user.insert("name", "");
    session.insert("user", user);
    service().route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, QJsonValue(session)));
    restoreAndSettle();
    EXPECT_EQ(model->userDisplayName(), user.value("email").toString());
    // The fixture companion is not filmed: its own scene, and no film whatever the clips.
    EXPECT_EQ(model->currentSceneID(), model->detail()->pet.sceneId);
    EXPECT_FALSE(model->currentSceneID().isEmpty());
    playback->files.insert(QStringLiteral("idle"), QUrl::fromLocalFile(QStringLiteral("/idle.mp4")));
    EXPECT_FALSE(model->canShowFilmedCompanion());

    // Filmed: the resolved scene, and the film shows once the idle clip is at hand.
    const QJsonObject detail =
        filmedDetail({QJsonObject{{"kind", "idle"}, {"status", "ready"}, {"url", "/media/idle.mp4"}}}, *stateRevision);
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"), Answer::json(200, QJsonValue(detail)));
    ASSERT_FALSE(run(model->openCompanion(model->companions().first())).error);
    EXPECT_EQ(model->currentSceneID(), QStringLiteral("living_base"));
    playback->files.clear();
    EXPECT_FALSE(model->canShowFilmedCompanion());
    playback->files.insert(QStringLiteral("idle"), QUrl::fromLocalFile(QStringLiteral("/idle.mp4")));
    EXPECT_TRUE(model->canShowFilmedCompanion());
}

TEST_F(MacAppModelAreasTest, AReadyClipFileIsTheOneAtHandElseDownloadedForTheSameOpenCompanion)
{
    restoreAndSettle();
    const QJsonArray clips{
        QJsonObject{{"kind", "walk"}, {"status", "processing"}, {"url", "/api/pet-assets/walk-draft.mp4"}},
        QJsonObject{{"kind", "walk"}, {"status", "ready"}, {"url", "/api/pet-assets/walk.mp4"}},
        QJsonObject{{"kind", "walk"}, {"status", "ready"}, {"url", "/api/pet-assets/walk-second.mp4"}},
        QJsonObject{{"kind", "sit"}, {"status", "ready"}},
        QJsonObject{{"kind", "wave"}, {"status", "ready"}, {"url", "/api/pet-assets/wave.mp4"}},
    };
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                    Answer::json(200, QJsonValue(filmedDetail(clips, *stateRevision))));
    ASSERT_FALSE(run(model->openCompanion(model->companions().first())).error);
    const QString pet = QStringLiteral("pet_mochi");
    const QString scene = QStringLiteral("living_base");

    // Nothing, and nothing fetched, for another companion, scene or kind, or a ready clip without address.
    service().clearRequests();
    const struct {
        const char* kind;
        const char* scene;
        const char* pet;
    } nothing[] = {{"walk", "living_base", "pet_memorial"},
                   {"walk", "garden", "pet_mochi"},
                   {"jump", "living_base", "pet_mochi"},
                   {"sit", "living_base", "pet_mochi"}};
    for (const auto& c : nothing) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.scene + " " + c.pet);
        const auto answer = run(model->readyClipFile(c.kind, c.scene, c.pet));
        ASSERT_FALSE(answer.error);
        EXPECT_EQ(answer.value, std::optional<std::optional<QUrl>>(std::optional<QUrl>()));
    }
    EXPECT_TRUE(requestsTo(QStringLiteral(".mp4")).isEmpty());

    // A file the playback holds is answered as it is; once gone, the first ready clip is downloaded.
    QTemporaryDir folder;
    const QString held = folder.filePath(QStringLiteral("walk.mp4"));
    QFile(held).open(QIODevice::WriteOnly);
    playback->files.insert(QStringLiteral("walk"), QUrl::fromLocalFile(held));
    auto answer = run(model->readyClipFile(QStringLiteral("walk"), scene, pet));
    EXPECT_EQ(answer.value, std::optional<std::optional<QUrl>>(QUrl::fromLocalFile(held)));
    EXPECT_TRUE(requestsTo(QStringLiteral(".mp4")).isEmpty());
    QFile::remove(held);
    answer = run(model->readyClipFile(QStringLiteral("walk"), scene, pet));
    ASSERT_FALSE(answer.error) << describe(answer.error);
    ASSERT_TRUE(answer.value && *answer.value);
    QFile downloaded((*answer.value)->toLocalFile());
    ASSERT_TRUE(downloaded.open(QIODevice::ReadOnly));
    EXPECT_FALSE(downloaded.readAll().isEmpty());
    EXPECT_EQ(requestsTo(QStringLiteral("/api/pet-assets/walk.mp4"), "GET").size(), 1);

    // Signing out while the clip downloads: a cancellation, not a file.
    service().route("GET", QStringLiteral("/api/pet-assets/{name}"),
                    Answer::bytes(200, "late", "video/mp4")
                        .withHeader("ETag", "\"late\"")
                        .withHeader("Cache-Control", "private")
                        .after(300ms));
    auto late = start(model->readyClipFile(QStringLiteral("wave"), scene, pet));
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/api/pet-assets/wave.mp4")).isEmpty(); }));
    ASSERT_FALSE(run(model->signOut(true)).error);
    ASSERT_TRUE(spinUntil([&] { return late->finished; }));
    EXPECT_TRUE(isCancellation(late->error));
}

} // namespace
} // namespace palvine::test
