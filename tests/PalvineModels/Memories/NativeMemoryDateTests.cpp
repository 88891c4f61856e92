#include "PalvineModels/Memories/NativeMemoryDate.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

// Two hours east of UTC, so a day of the calendar is not a day of UTC.
const NativeMemoryDate::Calendar calendar{QCalendar(), QTimeZone(2 * 3600)};

QDateTime local(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), calendar.timeZone);
}

} // namespace

TEST(NativeMemoryDate, LabelIsATimeTodayAWordYesterdayElseTheDate)
{
    struct Case {
        QDateTime date;
        QDateTime now;
        const char* expected;
    };
    const QDateTime noon = local(2024, 5, 10, 12, 0);
    const Case cases[] = {
        {local(2024, 5, 10, 0, 0), noon, "Today, 00:00"},
        {local(2024, 5, 10, 18, 45), noon, "Today, 18:45"},
        {local(2024, 5, 9, 23, 59), noon, "Yesterday"},
        {local(2024, 5, 8, 23, 59), noon, "May 8, 2024"},
        {local(2024, 5, 11, 9, 0), noon, "May 11, 2024"},
        {local(2024, 4, 30, 23, 57), local(2024, 5, 1, 0, 2), "Yesterday"},
        // 23:30 UTC on the 9th is already the 10th in the calendar's zone.
        {QDateTime(QDate(2024, 5, 9), QTime(23, 30), QTimeZone::utc()), noon, "Today, 01:30"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeMemoryDate::label(c.date, c.now, "en", calendar), c.expected) << c.expected;

    EXPECT_EQ(NativeMemoryDate::label(local(2024, 5, 8, 9, 0), noon, "zh", calendar), "2024年5月8日");
    EXPECT_EQ(NativeMemoryDate::label(local(2024, 5, 9, 9, 0), noon, "fr", calendar), "Hier");
}

TEST(NativeMemoryDate, MonthAndMonthStart)
{
    EXPECT_EQ(NativeMemoryDate::month(local(2024, 5, 10, 12, 0), "en", calendar), "May 2024");
    EXPECT_EQ(NativeMemoryDate::month(local(2024, 5, 10, 12, 0), "ja", calendar), "2024年5月");

    const QDateTime start = NativeMemoryDate::monthStart(local(2024, 5, 31, 23, 59, 59), calendar);
    EXPECT_EQ(start, local(2024, 5, 1, 0, 0));
    EXPECT_EQ(NativeMemoryDate::monthStart(local(2024, 5, 1, 0, 0), calendar), local(2024, 5, 1, 0, 0));
}

} // namespace palvine
