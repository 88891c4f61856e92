#include "PalvineKit/Companion/NativeDayMarks.h"
#include "tests/support/CompanionFixture.h"

#include <QTimeZone>

namespace palvine::test {
namespace {

const QString events = QStringLiteral("/life/events");

class NativeDayMarksTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        service().clearRequests();
    }

    // Marks posted, apart from what the wish logic itself posts.
    QList<QJsonObject> marks(const QString& kind) const
    {
        QList<QJsonObject> found;
        for (const auto& request : requestsTo(events, "POST")) {
            const QJsonObject body = bodyOf(request);
            if (body.value("kind").toString() == kind)
                found.append(body);
        }
        return found;
    }

    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 0), QTimeZone(5 * 3600 + 1800));
    NativeDayMarks dayMarks{[this] { return clock; }};
};

TEST_F(NativeDayMarksTest, MarksThatDoNotCountSendNothing)
{
    EXPECT_TRUE(run(dayMarks.markDay(QStringLiteral("touch_day"), client.get(), QStringLiteral("pet_mochi"), false))
                    .value.value());
    EXPECT_TRUE(
        run(dayMarks.markDay(QStringLiteral("touch"), client.get(), QStringLiteral("pet_mochi"), true)).value.value());
    EXPECT_TRUE(run(dayMarks.markDiscovery(QStringLiteral("wag"), QStringLiteral("s"), client.get(),
                                           QStringLiteral("pet_mochi"), false))
                    .value.value());
    EXPECT_TRUE(service().requests().isEmpty());
}

TEST_F(NativeDayMarksTest, ADayIsMarkedOnceWhileEveryCallSignalsTheWish)
{
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(run(dayMarks.markDay(QStringLiteral("touch_day"), client.get(), QStringLiteral("pet_mochi"), true))
                        .value.value());
    const QList<QJsonObject> posted = marks(QStringLiteral("touch_day"));
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.first().value("tzOffsetMinutes").toDouble(), -330.0) << "minutes west of UTC";
    EXPECT_FALSE(posted.first().value("locale").toString().isEmpty());
    const QString id = posted.first().value("id").toString();
    EXPECT_EQ(id, id.toLower());
    EXPECT_FALSE(QUuid::fromString(id).isNull());

    clock = clock.addSecs(120); // past local midnight: a new day, a new mark
    EXPECT_TRUE(run(dayMarks.markDay(QStringLiteral("touch_day"), client.get(), QStringLiteral("pet_mochi"), true))
                    .value.value());
    EXPECT_EQ(marks(QStringLiteral("touch_day")).size(), 2);
}

TEST_F(NativeDayMarksTest, AFailedPostIsPostedAgainAndAFailedWishSignalDoesNotUndoASavedMark)
{
    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/events"),
                    localservice::Answer::json(500, "{}"));
    EXPECT_FALSE(run(dayMarks.markDay(QStringLiteral("chat_day"), client.get(), QStringLiteral("pet_mochi"), true))
                     .value.value());
    EXPECT_TRUE(dayMarks.pending().isEmpty());
    EXPECT_TRUE(dayMarks.done().isEmpty());

    service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/events"),
                    localservice::Answer::json(200, "{}"));
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/today"),
                    localservice::Answer::json(500, "{}"));
    EXPECT_TRUE(run(dayMarks.markDay(QStringLiteral("chat_day"), client.get(), QStringLiteral("pet_mochi"), true))
                    .value.value())
        << "the mark was saved";
    EXPECT_EQ(marks(QStringLiteral("chat_day")).size(), 2);
    EXPECT_EQ(dayMarks.done().size(), 1);
}

TEST_F(NativeDayMarksTest, TheCapDropsOnlyPastDaysKeys)
{
    service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/today"),
                    localservice::Answer::json(200, "{}"));
    EXPECT_TRUE(run(dayMarks.markDiscovery(QStringLiteral("wag"), QStringLiteral("living_room"), client.get(),
                                           QStringLiteral("pet_mochi"), true))
                    .value.value());
    for (int i = 0; i < int(NativeDayMarks::doneLimit); ++i)
        ASSERT_TRUE(
            run(dayMarks.markDay(QStringLiteral("touch_day"), client.get(), QStringLiteral("pet_%1").arg(i), true))
                .value.value());
    ASSERT_EQ(dayMarks.done().size(), NativeDayMarks::doneLimit + 1);
    clock = clock.addSecs(120);
    EXPECT_TRUE(
        run(dayMarks.markDay(QStringLiteral("touch_day"), client.get(), QStringLiteral("pet_0"), true)).value.value());
    EXPECT_EQ(dayMarks.done().size(), 2) << "the discovery and today's mark stay";

    // The same reaction again is never posted while remembered.
    const qsizetype discoveries = marks(QStringLiteral("discover")).size();
    EXPECT_TRUE(run(dayMarks.markDiscovery(QStringLiteral("wag"), QStringLiteral("garden"), client.get(),
                                           QStringLiteral("pet_mochi"), true))
                    .value.value());
    EXPECT_EQ(marks(QStringLiteral("discover")).size(), discoveries);
    EXPECT_EQ(marks(QStringLiteral("discover")).first().value("reactionScene").toString(),
              QStringLiteral("living_room"));
}

} // namespace
} // namespace palvine::test
