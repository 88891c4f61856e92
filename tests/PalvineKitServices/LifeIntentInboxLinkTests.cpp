#include "PalvineKit/Shared/LifeIntentInboxLink.h"

#include "Platform/UserDefaults.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace palvine {
namespace {

using Kind = LifeIntentRequest::Kind;

class LifeIntentInboxLinkTest : public testing::Test {
protected:
    QTemporaryDir dir;
    UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    LifeIntentInbox inbox{defaults, [] { return 1000.0; }};
    LifeIntentInboxLink link{inbox};

    static LifeIntentRequest ask(const QString& text) { return {Kind::askCompanion, text, IntentMood::neutral}; }
    static LifeIntentRequest mood(IntentMood mood) { return {Kind::logMood, std::nullopt, mood}; }
};

TEST_F(LifeIntentInboxLinkTest, IntentsAreHandedOverOnceToTheSignedInPerson)
{
    link.enqueue(ask("asked while signed out"));
    QSignalSpy waiting(&link, &LifeIntentInboxLink::intentsWaiting);
    EXPECT_TRUE(link.takePending().isEmpty()) << "nobody to hand them to";
    link.setAccount("user-1");
    EXPECT_EQ(waiting.count(), 1);
    link.enqueue(mood(IntentMood::great));
    EXPECT_EQ(waiting.count(), 2);
    EXPECT_EQ(link.takePending(), (QList<LifeIntentRequest>{ask("asked while signed out"), mood(IntentMood::great)}));
    EXPECT_TRUE(link.takePending().isEmpty());
    EXPECT_EQ(inbox.moods("user-1").size(), 1);
}

TEST_F(LifeIntentInboxLinkTest, MoodsBelongToTheirAccountAndLeaveWithIt)
{
    link.setAccount("user-1");
    link.enqueue(mood(IntentMood::low));
    link.setAccount("user-2");
    link.enqueue(mood(IntentMood::good));
    EXPECT_EQ(inbox.moods("user-1").size(), 1);
    link.setAccount(std::nullopt);
    EXPECT_TRUE(inbox.moods("user-2").isEmpty());
    EXPECT_TRUE(inbox.pending("user-2").isEmpty());
    EXPECT_EQ(inbox.moods("user-1").size(), 1) << "another account's entries stay";
    EXPECT_FALSE(inbox.activeAccount());
}

TEST_F(LifeIntentInboxLinkTest, AnUnreadableInboxIsMovedAsideAndIntentsKeepWorking)
{
    defaults.setBytes(LifeIntentInbox::key, "{\"pending\":");
    link.setAccount("user-1");
    link.enqueue(ask("still heard"));
    EXPECT_EQ(defaults.bytesValue(LifeIntentInbox::corruptKey), QByteArray("{\"pending\":"));
    EXPECT_EQ(link.takePending(), QList<LifeIntentRequest>{ask("still heard")});
}

TEST_F(LifeIntentInboxLinkTest, AFullQueueRefusesTheIntent)
{
    for (int i = 0; i < 32; ++i)
        link.enqueue(ask(QString::number(i)));
    EXPECT_THROW(link.enqueue(ask("one too many")), LifeIntentInbox::QueueFull);
    EXPECT_THROW(LifeIntents::perform(ask("via the intent"), [this](const auto& r) { link.enqueue(r); }),
                 LifeIntentInbox::QueueFull);
}

} // namespace
} // namespace palvine
