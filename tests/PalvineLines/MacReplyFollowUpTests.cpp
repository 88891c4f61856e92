#include "PalvineMac/Chat/MacChatTurns.h"
#include "PalvineMac/Chat/MacReplyFollowUp.h"
#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineLines/AppModelFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace palvine::test {
namespace {

class MacReplyFollowUpTest : public AppModelFixture {
protected:
    void SetUp() override
    {
        AppModelFixture::SetUp();
        for (const char* kind : {"idle", "wave", "speak_loop"})
            playback->files.insert(QString::fromLatin1(kind), QUrl(QStringLiteral("file:///clips/") + kind));
        followUp = &model->chat().followUp();
    }

    // The reply's voice starts and keeps playing.
    void speakReply()
    {
        voice->player->consume(ChatEvent::opened());
        voice->player->consume(ChatEvent::speechAdmitted());
        const Outcome<void> shown =
            run(voice->player->awaitPresentation([]() -> QCoro::Task<bool> { co_return true; }));
        ASSERT_FALSE(shown.error);
        voice->player->consume(ChatEvent::audio(QByteArray(48000, '\x10')));
        ASSERT_TRUE(voice->player->hadAudio());
    }

    QStringList played() const
    {
        QStringList kinds;
        for (const auto& play : std::as_const(playback->plays))
            kinds << play.kind;
        return kinds;
    }

    MacReplyFollowUp* followUp = nullptr;
};

TEST_F(MacReplyFollowUpTest, AReactionWaitsForTheSpokenReplyThenPlays)
{
    speakReply();
    followUp->start(true, NativeReplyBody::Play{QStringLiteral("wave")});
    ASSERT_TRUE(spinUntil([&] { return clock->pendingSleeps() > 0; }));
    clock->advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(played().isEmpty()) << "the voice still speaks";
    voice->player->stop();
    clock->advance(std::chrono::milliseconds(20));
    ASSERT_TRUE(spinUntil([&] { return !followUp->running(); }));
    EXPECT_EQ(played(), QStringList({"wave"}));
    EXPECT_TRUE(playback->calls.contains(QStringLiteral("clearScene")));
    EXPECT_FALSE(followUp->reactionNotice());

    // Without the speak flag it plays at once, voice or not.
    playback->plays.clear();
    speakReply();
    followUp->start(false, NativeReplyBody::Play{QStringLiteral("wave")});
    ASSERT_TRUE(spinUntil([&] { return !followUp->running(); }));
    EXPECT_EQ(played(), QStringList({"wave"}));
}

TEST_F(MacReplyFollowUpTest, AClipThatCannotPlaySaysSoWhileTheTurnIsCurrent)
{
    const struct {
        const char* name;
        QString kind;
    } cases[] = {{"not a turn clip", QStringLiteral("speak_loop")}, {"no file", QStringLiteral("dance")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        followUp->clearReactionNotice();
        playback->plays.clear();
        followUp->start(false, NativeReplyBody::Play{c.kind});
        ASSERT_TRUE(spinUntil([&] {
            if (clock->pendingSleeps() > 0)
                clock->advance(std::chrono::seconds(10));
            return !followUp->running();
        }));
        EXPECT_TRUE(played().isEmpty());
        EXPECT_EQ(followUp->reactionNotice(), NativeCopy::text("native.reactionUnavailable"));
    }

    // A stopped reply drops the follow-up still waiting for its voice: it ends without a word.
    followUp->clearReactionNotice();
    speakReply();
    followUp->start(true, NativeReplyBody::Play{QStringLiteral("dance")});
    clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(followUp->running());
    model->stopReply();
    clock->advance(std::chrono::seconds(200));
    ASSERT_TRUE(spinUntil([&] { return !followUp->running(); }));
    EXPECT_FALSE(followUp->reactionNotice());
}

TEST_F(MacReplyFollowUpTest, ASongIsHandedToTheConversationAndAStepBackCountsAsShown)
{
    const JSONValue song = JSONValue::decode(R"({"title":"Rain","id":"song_1"})");
    followUp->start(true, NativeReplyBody::Sing{song});
    ASSERT_TRUE(spinUntil([&] { return !followUp->running(); }));
    EXPECT_EQ(followUp->replySong(), song);
    followUp->start(true, NativeReplyBody::StationBack{QStringLiteral("sit")});
    ASSERT_TRUE(spinUntil([&] { return !followUp->running(); }));
    EXPECT_FALSE(followUp->reactionNotice());
    EXPECT_TRUE(played().isEmpty());
}

TEST_F(MacReplyFollowUpTest, AWalkToARoomTheCompanionDoesNotHaveIsNotShown)
{
    const Outcome<bool> walked =
        run(followUp->walk(NativeReplyBody::Walk{QStringLiteral("wave"), QStringLiteral("attic")}, model->sendEpoch(),
                           model->epoch(), model->selectionEpoch()));
    EXPECT_FALSE(walked.value.value_or(true));
    EXPECT_TRUE(played().isEmpty());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(MacReplyFollowUpTest, ACompletedReplyWithAnActionPlaysItsClip)
{
    const QJsonObject reply{{"say", "Watch this!"},
                            {"action", "wave"},
                            {"affect_delta", 0},
                            {"source", "chat"},
                            {"message_id", "msg_reply_1"},
                            {"user_message_id", "msg_user_1"},
                            {"suggested_replies", QJsonArray()}};
    const auto line = [](const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); };
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/turns"),
                    localservice::Answer::ndjson({line({{"type", "say_open"}}),
                                                  line({{"type", "say_delta"}, {"text", "Watch this!"}}),
                                                  line({{"type", "complete"}, {"reply", reply}})}));
    const Outcome<bool> sent = run(model->sendChatTurn(QStringLiteral("Show me a trick")));
    ASSERT_TRUE(sent.value.value_or(false)) << describe(sent.error) << " " << paths().join(u' ').toStdString()
                                            << model->error().value_or(QString()).toStdString();
    ASSERT_TRUE(spinUntil([&] { return played().contains(QStringLiteral("wave")); }));
    EXPECT_FALSE(followUp->reactionNotice());
}

} // namespace
} // namespace palvine::test
