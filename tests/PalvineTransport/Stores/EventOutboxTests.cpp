#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Stores/HashedName.h"
#include "PalvineTransport/Stores/NativeEventOutbox.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace palvine {
namespace {

JSONValue timer(const QString& id, double minutes = 5)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(id)},
                                       {QStringLiteral("kind"), JSONValue(QStringLiteral("timer"))},
                                       {QStringLiteral("minutes"), JSONValue(minutes)},
                                       {QStringLiteral("tzOffsetMinutes"), JSONValue(-120)},
                                       {QStringLiteral("locale"), JSONValue(QStringLiteral("en"))}});
}

JSONValue match()
{
    return JSONValue(
        JSONValue::Object{{QStringLiteral("id"), JSONValue(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"))},
                          {QStringLiteral("kind"), JSONValue(QStringLiteral("match"))},
                          {QStringLiteral("game"), JSONValue(QStringLiteral("four_row"))},
                          {QStringLiteral("result"), JSONValue(QStringLiteral("win"))},
                          {QStringLiteral("level"), JSONValue(2.5)},
                          {QStringLiteral("tzOffsetMinutes"), JSONValue(300)},
                          {QStringLiteral("locale"), JSONValue(QStringLiteral("ko"))}});
}

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(EventOutboxValidation, FollowsTheEventRules)
{
    const JSONValue base = timer(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
    const JSONValue nullValue;
    struct Case {
        const char* what;
        JSONValue event;
        bool valid;
    };
    const Case cases[] = {
        {"a timer", base, true},
        {"a match with a fractional level", match(), true},
        {"minutes 0", base.setting(QStringLiteral("minutes"), JSONValue(0)), true},
        {"minutes 600", base.setting(QStringLiteral("minutes"), JSONValue(600)), true},
        {"minutes 601", base.setting(QStringLiteral("minutes"), JSONValue(601)), false},
        {"minutes 2.5", base.setting(QStringLiteral("minutes"), JSONValue(2.5)), false},
        {"minutes as text reads as 0", base.setting(QStringLiteral("minutes"), JSONValue(QStringLiteral("12"))), true},
        {"minutes null", base.setting(QStringLiteral("minutes"), nullValue), false},
        {"tz -840", base.setting(QStringLiteral("tzOffsetMinutes"), JSONValue(-840)), true},
        {"tz 720", base.setting(QStringLiteral("tzOffsetMinutes"), JSONValue(720)), true},
        {"tz -841", base.setting(QStringLiteral("tzOffsetMinutes"), JSONValue(-841)), false},
        {"tz 721", base.setting(QStringLiteral("tzOffsetMinutes"), JSONValue(721)), false},
        {"tz null", base.setting(QStringLiteral("tzOffsetMinutes"), nullValue), false},
        {"an extra key", base.setting(QStringLiteral("score"), JSONValue(3)), false},
        {"an id that is no UUID", base.setting(QStringLiteral("id"), JSONValue(QStringLiteral("../../x"))), false},
        {"an id in braces",
         base.setting(QStringLiteral("id"), JSONValue(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"))),
         false},
        {"another language", base.setting(QStringLiteral("locale"), JSONValue(QStringLiteral("de"))), false},
        {"another kind", base.setting(QStringLiteral("kind"), JSONValue(QStringLiteral("nap"))), false},
        {"a focus without a game", base.setting(QStringLiteral("kind"), JSONValue(QStringLiteral("focus"))), true},
        {"a match level 0", match().setting(QStringLiteral("level"), JSONValue(0)), false},
        {"a match level 5", match().setting(QStringLiteral("level"), JSONValue(5)), true},
        {"a match level as text", match().setting(QStringLiteral("level"), JSONValue(QStringLiteral("3"))), false},
        {"a match of another game", match().setting(QStringLiteral("game"), JSONValue(QStringLiteral("chess"))), false},
        {"a match with another result", match().setting(QStringLiteral("result"), JSONValue(QStringLiteral("tie"))),
         false},
        {"not an object", JSONValue(QStringLiteral("event")), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeEventOutbox::isValid(c.event), c.valid) << c.what;
}

class EventOutbox : public test::TemporaryHome {
protected:
    void SetUp() override
    {
        TemporaryHome::SetUp();
        outbox.emplace(path() + QStringLiteral("/outbox"));
    }
    QString folder() const { return outbox->directory(account, origin, companion); }

    std::optional<NativeEventOutbox> outbox;
    const QString account = QStringLiteral("user-1");
    const QUrl origin{QStringLiteral("https://service.test/")};
    const QString companion = QStringLiteral("pet-1");
};

TEST_F(EventOutbox, QueuesEachEventAsOnePrivateFileNamedByItsId)
{
    EXPECT_EQ(folder(), path() + QStringLiteral("/outbox/") +
                            hashedName(origin.toString() + u'\n' + account + u'\n' + companion));
    EXPECT_NE(outbox->directory(QStringLiteral("user-2"), origin, companion), folder());
    EXPECT_NE(outbox->directory(account, QUrl(QStringLiteral("https://other.test/")), companion), folder());
    EXPECT_TRUE(outbox->pending(account, origin, companion).isEmpty()) << "no folder: nothing queued";

    const QString id = newID();
    outbox->enqueue(timer(id), account, origin, companion);
    const QString file = folder() + u'/' + id + QStringLiteral(".json");
    struct stat info{};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const QDateTime written = QFileInfo(file).lastModified();

    // The same event again is harmless; the same id with other contents is refused.
    outbox->enqueue(timer(id), account, origin, companion);
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
    try {
        outbox->enqueue(timer(id, 6), account, origin, companion);
        ADD_FAILURE() << "a different event under the same id was queued";
    } catch (const PalvineError& error) {
        EXPECT_EQ(error.kind(), PalvineError::Kind::invalidResponse);
    }
    EXPECT_EQ(outbox->pending(account, origin, companion), QList<JSONValue>{timer(id)});

    for (const auto& [event, who] :
         {std::pair{timer(QStringLiteral("bad")), account}, std::pair{timer(newID()), QString()}}) {
        try {
            outbox->enqueue(event, who, origin, companion);
            ADD_FAILURE() << "an invalid event or an empty account was queued";
        } catch (const PalvineError& error) {
            EXPECT_EQ(error.kind(), PalvineError::Kind::invalidResponse);
        }
    }

    outbox->remove(timer(id), account, origin, companion);
    outbox->remove(timer(id), account, origin, companion); // already gone: nothing to do
    EXPECT_TRUE(outbox->pending(account, origin, companion).isEmpty());
}

TEST_F(EventOutbox, PendingEventsComeInNameOrder)
{
    const QStringList ids{QStringLiteral("cccccccc-0000-4000-8000-000000000000"),
                          QStringLiteral("aaaaaaaa-0000-4000-8000-000000000000"),
                          QStringLiteral("bbbbbbbb-0000-4000-8000-000000000000")};
    for (const QString& id : ids)
        outbox->enqueue(timer(id), account, origin, companion);
    QStringList order;
    for (const JSONValue& event : outbox->pending(account, origin, companion))
        order.append(event[QStringLiteral("id")].string());
    EXPECT_EQ(order, (QStringList{ids[1], ids[2], ids[0]}));
}

TEST_F(EventOutbox, HoldsAtMostSixtyFourEntriesCountingStrayOnes)
{
    ASSERT_TRUE(QDir().mkpath(folder()));
    QFile stray(folder() + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    // A temporary file left by a write that a crash cut short is not an entry.
    QFile leftover(folder() + QStringLiteral("/.private-AbC123"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("{\"id\":");
    leftover.close();

    for (int i = 0; i < 63; ++i)
        outbox->enqueue(timer(newID()), account, origin, companion);
    EXPECT_FALSE(QFileInfo::exists(leftover.fileName()));
    try {
        outbox->enqueue(timer(newID()), account, origin, companion);
        ADD_FAILURE() << "a sixty-fifth entry was queued";
    } catch (const PalvineError& error) {
        EXPECT_EQ(error.kind(), PalvineError::Kind::oversizedStream);
    }
    EXPECT_EQ(outbox->pending(account, origin, companion).size(), 63);
}

TEST_F(EventOutbox, ABrokenFileIsDroppedWithoutHoldingUpTheOthers)
{
    const QString first = QStringLiteral("11111111-0000-4000-8000-000000000000");
    const QString last = QStringLiteral("99999999-0000-4000-8000-000000000000");
    outbox->enqueue(timer(first), account, origin, companion);
    outbox->enqueue(timer(last), account, origin, companion);
    const struct {
        const char* name;
        QByteArray bytes;
    } broken[] = {
        {"22222222-0000-4000-8000-000000000000.json", "{\"id\":\"22222222-0000-4000-8000-0000"},
        {"33333333-0000-4000-8000-000000000000.json", timer(first).data()}, // not its own name
        {"44444444-0000-4000-8000-000000000000.json",
         timer(QStringLiteral("44444444-0000-4000-8000-000000000000"), 9000).data()},
    };
    for (const auto& file : broken) {
        QFile out(folder() + u'/' + QString::fromLatin1(file.name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
    }
    EXPECT_EQ(outbox->pending(account, origin, companion), (QList<JSONValue>{timer(first), timer(last)}));
    for (const auto& file : broken)
        EXPECT_FALSE(QFileInfo::exists(folder() + u'/' + QString::fromLatin1(file.name))) << file.name;

    // A damaged copy of an id is replaced by the event queued under it.
    const QString again = QStringLiteral("55555555-0000-4000-8000-000000000000");
    QFile damaged(folder() + u'/' + again + QStringLiteral(".json"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"id\"");
    damaged.close();
    outbox->enqueue(timer(again), account, origin, companion);
    EXPECT_EQ(outbox->pending(account, origin, companion).size(), 3);
}

TEST_F(EventOutbox, RemovingNeverLeavesTheQueueFolder)
{
    ASSERT_TRUE(QDir().mkpath(outbox->root()));
    const QString outside = outbox->root() + QStringLiteral("/victim.json");
    QFile victim(outside);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.close();
    const JSONValue event = timer(newID()).setting(QStringLiteral("id"), JSONValue(QStringLiteral("../victim")));
    outbox->remove(event, account, origin, companion);
    EXPECT_TRUE(QFileInfo::exists(outside));
}

TEST_F(EventOutbox, SharedOutboxLivesInTheUserDataFolder)
{
    EXPECT_EQ(NativeEventOutbox::shared().root().endsWith(QStringLiteral("/Palvine/EventOutbox")), true);
}

} // namespace
} // namespace palvine
