#include "PalvineModels/Desktop/LifeIntentInbox.h"

#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace palvine;

namespace {

class LifeIntentInboxTest : public testing::Test {
protected:
    QTemporaryDir dir;
    UserDefaults defaults{dir.path() + QStringLiteral("/defaults.json")};
    DesktopDate now = 1000000;
    LifeIntentInbox inbox{defaults, [this] { return now; }};

    int posts = 0;
    QObject observer;

    void SetUp() override
    {
        NotificationCenter::shared().observe(LifeIntentInbox::didEnqueue, &observer, [this](auto&) { ++posts; });
    }

    QJsonObject stored() const
    {
        return QJsonDocument::fromJson(defaults.bytesValue(LifeIntentInbox::key).value_or("{}")).object();
    }

    void askAt(DesktopDate at, int count = 1)
    {
        const DesktopDate saved = now;
        now = at;
        for (int i = 0; i < count; ++i)
            inbox.enqueue(LifeIntentAction::askCompanion(QStringLiteral("hi")));
        now = saved;
    }
};

} // namespace

TEST_F(LifeIntentInboxTest, TheQueueHoldsThirtyTwoUnexpiredIntents)
{
    askAt(now - 86400 + 10, 1);
    askAt(now - 10, 30);
    inbox.enqueue(LifeIntentAction::askCompanion("one more"));
    EXPECT_EQ(inbox.pending(std::nullopt).size(), 32);
    const QByteArray before = defaults.bytesValue(LifeIntentInbox::key).value();
    const int postsBefore = posts;
    EXPECT_THROW(inbox.enqueue(LifeIntentAction::askCompanion("full")), LifeIntentInbox::QueueFull);
    EXPECT_EQ(defaults.bytesValue(LifeIntentInbox::key), before);
    EXPECT_EQ(posts, postsBefore);

    now += 11; // the oldest is now past its 24 hours
    inbox.enqueue(LifeIntentAction::askCompanion("room again"));
    EXPECT_EQ(inbox.pending(std::nullopt).size(), 32);
}

TEST_F(LifeIntentInboxTest, ExpiryWindowsAndReadsThatNeverWrite)
{
    QJsonArray pending;
    for (const DesktopDate createdAt : {now - 86400, now - 86399, now + 1, now}) {
        pending.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                   {"createdAt", createdAt},
                                   {"action", QJsonObject{{"askCompanion", QJsonObject{}}}}});
    }
    defaults.setBytes(LifeIntentInbox::key,
                      QJsonDocument(QJsonObject{{"pending", pending}, {"moods", QJsonArray{}}}).toJson());
    QList<DesktopDate> kept;
    for (const PendingLifeIntent& intent : inbox.pending(std::nullopt))
        kept.append(intent.createdAt);
    EXPECT_EQ(kept, (QList<DesktopDate>{now - 86399, now}));
    EXPECT_EQ(stored()["pending"].toArray().size(), 4);
}

TEST_F(LifeIntentInboxTest, MoodsQuestionsAndTheirStoredForm)
{
    inbox.setActiveAccount("user-1");
    inbox.enqueue(LifeIntentAction::logMood(LocalMood::good));
    inbox.enqueue(LifeIntentAction::askCompanion(std::nullopt));
    inbox.enqueue(LifeIntentAction::askCompanion(QString()));
    inbox.enqueue(LifeIntentAction::askCompanion(QString(4001, u'q')));
    EXPECT_EQ(posts, 4);

    const QList<PendingLifeIntent> pending = inbox.pending("user-1");
    ASSERT_EQ(pending.size(), 4);
    EXPECT_EQ(pending[0].action, LifeIntentAction::logMood(LocalMood::good));
    EXPECT_EQ(inbox.moods("user-1"), (QList<LocalMoodEntry>{{now, "user-1", LocalMood::good}}));
    EXPECT_EQ(pending[3].action.text->size(), 4000);
    EXPECT_TRUE(inbox.pending(std::nullopt).isEmpty());

    const QJsonArray json = stored()["pending"].toArray();
    EXPECT_EQ(json[0]["action"].toObject(), (QJsonObject{{"logMood", QJsonObject{{"_0", "good"}}}}));
    EXPECT_EQ(json[1]["action"].toObject(), (QJsonObject{{"askCompanion", QJsonObject{}}}));
    EXPECT_EQ(json[2]["action"].toObject(), (QJsonObject{{"askCompanion", QJsonObject{{"text", ""}}}}));
    EXPECT_EQ(json[0]["accountID"].toString(), "user-1");
    EXPECT_EQ(json[0]["id"].toString(), pending[0].id.toString(QUuid::WithoutBraces).toUpper());
}

TEST_F(LifeIntentInboxTest, MoodHistoryKeepsTheLatestHundred)
{
    for (int i = 0; i < 100; ++i) {
        now += 1;
        inbox.enqueue(LifeIntentAction::logMood(LocalMood::low));
        inbox.acknowledge(inbox.pending(std::nullopt).first().id, std::nullopt);
    }
    now += 1;
    inbox.enqueue(LifeIntentAction::logMood(LocalMood::great));
    const QList<LocalMoodEntry> moods = inbox.moods(std::nullopt);
    ASSERT_EQ(moods.size(), 100);
    EXPECT_EQ(moods.last().mood, LocalMood::great);
    EXPECT_EQ(moods.first().createdAt, 1000000 + 2);
}

TEST_F(LifeIntentInboxTest, AccountsOwnTheirEntriesAndTakeThemAlong)
{
    inbox.setActiveAccount("user-1");
    inbox.enqueue(LifeIntentAction::logMood(LocalMood::veryLow));
    inbox.setActiveAccount("user-2");
    inbox.enqueue(LifeIntentAction::logMood(LocalMood::great));
    const QUuid first = inbox.pending("user-1").first().id;

    inbox.acknowledge(first, "user-2");
    EXPECT_EQ(inbox.pending("user-1").size(), 1);
    inbox.acknowledge(first, "user-1");
    EXPECT_TRUE(inbox.pending("user-1").isEmpty());

    inbox.forgetLocalData("user-2");
    EXPECT_TRUE(inbox.pending("user-2").isEmpty());
    EXPECT_TRUE(inbox.moods("user-2").isEmpty());
    EXPECT_EQ(inbox.moods("user-1").size(), 1);
    EXPECT_EQ(inbox.activeAccount(), "user-2");
}

TEST_F(LifeIntentInboxTest, AnUnreadableArchiveIsLeftAloneUntilMovedAside)
{
    const QByteArray both = R"({"pending":[{"id":"6F0C1C1E-8A0B-4A43-9A7B-2D3C4E5F6071","createdAt":999990,)"
                            R"("action":{"askCompanion":{},"logMood":{"_0":"good"}}}],"moods":[]})";
    const QByteArray neither = R"({"pending":[{"id":"6F0C1C1E-8A0B-4A43-9A7B-2D3C4E5F6071","createdAt":999990,)"
                               R"("action":{}}],"moods":[]})";
    const QByteArray badMood = R"({"pending":[],"moods":[{"createdAt":999990,"mood":"ecstatic"}]})";
    for (const QByteArray& archive : {both, neither, badMood, QByteArray("not json")}) {
        defaults.setBytes(LifeIntentInbox::key, archive);
        try {
            inbox.pending(std::nullopt);
            ADD_FAILURE() << archive.toStdString();
        } catch (const DecodingError& error) {
            if (archive != badMood && archive != "not json") {
                EXPECT_EQ(error.message(), "Invalid number of keys found, expected one.");
            }
        }
        EXPECT_THROW(inbox.enqueue(LifeIntentAction::logMood(LocalMood::good)), DecodingError);
        EXPECT_THROW(inbox.forgetLocalData(std::nullopt), DecodingError);
        EXPECT_EQ(defaults.bytesValue(LifeIntentInbox::key), archive);
    }

    EXPECT_TRUE(inbox.moveAsideUnreadableArchive());
    EXPECT_EQ(defaults.bytesValue(LifeIntentInbox::corruptKey), QByteArray("not json"));
    inbox.enqueue(LifeIntentAction::logMood(LocalMood::good));
    EXPECT_EQ(inbox.moods(std::nullopt).size(), 1);
    EXPECT_FALSE(inbox.moveAsideUnreadableArchive());
}
