#include "PalvineModels/Desktop/ActivityEventBuffer.h"

#include "DesktopTime.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/FileMode.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace palvine;
using palvine::test::utc;
using palvine::test::utcCalendar;
using Kind = ActivityEvent::Kind;

namespace {

const DesktopDate now = utc(2026, 3, 10, 12);

ActivityEvent event(DesktopDate ts, Kind kind = Kind::appFocus)
{
    return ActivityEvent{ts, kind, DesktopAppCategory::code, 0};
}

QList<DesktopDate> times(const QList<ActivityEvent>& events)
{
    QList<DesktopDate> result;
    for (const ActivityEvent& e : events)
        result.append(e.ts);
    return result;
}

class ActivityEventBufferTest : public palvine::test::TemporaryHome {
protected:
    QString file() const { return path() + QStringLiteral("/buffer/account/events.json"); }

    std::unique_ptr<ActivityEventBuffer> open(qint64 limit = 4096)
    {
        return std::make_unique<ActivityEventBuffer>(file(), utcCalendar, limit, false, [this] { return clock; });
    }

    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(file()).absolutePath());
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QByteArray readFile() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    DesktopDate clock = now;
};

} // namespace

TEST_F(ActivityEventBufferTest, KeepsTheWindowAndTheNewestUpToTheLimit)
{
    auto buffer = open();
    buffer->append({event(now - 172800), event(now - 172799), event(now), event(now + 1)});
    EXPECT_EQ(times(buffer->events()), (QList<DesktopDate>{now - 172799, now}));

    const struct {
        qint64 limit;
        int kept;
    } limits[] = {{0, 1}, {-3, 1}, {8, 8}};
    for (const auto& c : limits) {
        QFile::remove(file());
        auto bounded = open(c.limit);
        QList<ActivityEvent> ten;
        for (int i : {5, 2, 9, 0, 7, 1, 8, 3, 6, 4})
            ten.append(event(now - 100 + i));
        bounded->append(ten);
        QList<DesktopDate> expected;
        for (int i = 10 - c.kept; i < 10; ++i)
            expected.append(now - 100 + i);
        EXPECT_EQ(times(bounded->events()), expected) << c.limit;
    }
}

TEST_F(ActivityEventBufferTest, WritesAPrivateFileOnlyWhenThereIsSomethingToKeep)
{
    auto buffer = open();
    EXPECT_TRUE(buffer->events().isEmpty());
    EXPECT_FALSE(QFile::exists(file()));
    buffer->append({event(now - 10, Kind::away)});
    EXPECT_EQ(palvine::test::fileMode(file()), 0600u);
    EXPECT_EQ(palvine::test::fileMode(QFileInfo(file()).absolutePath()), 0700u);
    EXPECT_EQ(coding::decode<QList<ActivityEvent>>(readFile()), buffer->events());

    // Reopened later, it trims what has aged out and writes an empty list.
    buffer.reset();
    clock = now + 172800;
    EXPECT_TRUE(open()->events().isEmpty());
    EXPECT_EQ(readFile(), QByteArray("[]"));
}

TEST_F(ActivityEventBufferTest, PruningACleanBufferClosesTheFileAgain)
{
    open()->append({event(now - 10)});
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const QByteArray before = readFile();
    open()->prune();
    EXPECT_EQ(palvine::test::fileMode(file()), 0600u);
    EXPECT_EQ(readFile(), before);
}

TEST_F(ActivityEventBufferTest, AFailedWriteIsWrittenByTheNextPrune)
{
    auto buffer = open();
    // A folder where the file belongs makes the write fail, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(file()));
    EXPECT_ANY_THROW(buffer->append({event(now - 5)}));
    EXPECT_EQ(buffer->events().size(), 1);
    ASSERT_TRUE(QDir(file()).removeRecursively());
    buffer->prune();
    EXPECT_EQ(coding::decode<QList<ActivityEvent>>(readFile()).size(), 1);
}

TEST_F(ActivityEventBufferTest, AutomaticPruningKeepsTheLatestFailureUntilARunSucceeds)
{
    const auto sleeper = std::make_shared<ManualClock>();
    auto buffer =
        std::make_unique<ActivityEventBuffer>(file(), utcCalendar, 4096, true, [this] { return clock; }, sleeper);
    ASSERT_TRUE(QDir().mkpath(file()));
    EXPECT_ANY_THROW(buffer->append({event(now - 5)}));
    sleeper->advance(std::chrono::seconds(59));
    EXPECT_FALSE(buffer->failure());
    sleeper->advance(std::chrono::seconds(1));
    EXPECT_TRUE(buffer->failure());
    ASSERT_TRUE(QDir(file()).removeRecursively());
    sleeper->advance(std::chrono::seconds(60));
    EXPECT_FALSE(buffer->failure());
    EXPECT_EQ(coding::decode<QList<ActivityEvent>>(readFile()).size(), 1);
    buffer.reset();
    sleeper->advance(std::chrono::seconds(60)); // nothing runs for a buffer that is gone
}

TEST_F(ActivityEventBufferTest, ForgetTodayKeepsYesterday)
{
    auto buffer = open();
    buffer->forgetToday();
    EXPECT_EQ(readFile(), QByteArray("[]"));
    buffer->append({event(utc(2026, 3, 9, 18)), event(utc(2026, 3, 10, 1)), event(utc(2026, 3, 10, 11))});
    buffer->forgetToday();
    EXPECT_EQ(times(buffer->events()), QList<DesktopDate>{utc(2026, 3, 9, 18)});
    EXPECT_EQ(coding::decode<QList<ActivityEvent>>(readFile()), buffer->events());
}

TEST_F(ActivityEventBufferTest, AnUnreadableFileFailsTheBufferOrIsMovedAside)
{
    const QByteArray broken("[{\"ts\":1,\"kind\":\"nap\"");
    writeFile(broken);
    EXPECT_THROW(open(), DecodingError);
    EXPECT_EQ(readFile(), broken);

    auto recovered =
        ActivityEventBuffer::openMovingAsideCorrupt(file(), utcCalendar, 4096, false, [this] { return clock; });
    EXPECT_TRUE(recovered->events().isEmpty());
    EXPECT_FALSE(QFile::exists(file()));
    const QStringList aside = QDir(QFileInfo(file()).absolutePath()).entryList({"events.json.corrupt-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(file()).absolutePath() + u'/' + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), broken);
    recovered->append({event(now)});
    EXPECT_EQ(recovered->events().size(), 1);
}

TEST_F(ActivityEventBufferTest, TheFileOfAnAccountIsNamedByItsHexIdentifier)
{
    EXPECT_EQ(ActivityEventBuffer::applicationSupportURL("abc"),
              path() + QStringLiteral("/.local/share/Palvine/DesktopAwareness/616263/events.json"));
}
