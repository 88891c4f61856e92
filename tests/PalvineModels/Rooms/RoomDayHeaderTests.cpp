#include "PalvineModels/Rooms/NativeRoomDayHeader.h"

#include <gtest/gtest.h>

using namespace palvine;

TEST(NativeRoomDayHeader, FormatsMonthDayAndWeekday)
{
    // Thursday 5 March 2026, 23:30 UTC: already Friday 6 March in Tokyo.
    const QDateTime date(QDate(2026, 3, 5), QTime(23, 30), Qt::UTC);
    const QTimeZone utc("UTC");
    EXPECT_EQ(NativeRoomDayHeader::dateLine(date, "zh", utc), QString::fromUtf8("3 月 5 日 · 星期四"));
    EXPECT_EQ(NativeRoomDayHeader::dateLine(date, "zh", QTimeZone("Asia/Tokyo")),
              QString::fromUtf8("3 月 6 日 · 星期五"));
    EXPECT_EQ(NativeRoomDayHeader::dateLine(date, "en", utc), "Thursday, March 5");

    const QString hans = NativeRoomDayHeader::dateLine(date, "zh-Hans", utc);
    EXPECT_FALSE(hans.contains(QString::fromUtf8("·"))) << hans.toStdString();
    EXPECT_TRUE(hans.contains(QString::fromUtf8("3月5日"))) << hans.toStdString();
    for (const char* locale : {"fr", "ja", "ko", "de"}) {
        const QString line = NativeRoomDayHeader::dateLine(date, locale, utc);
        EXPECT_FALSE(line.contains("2026")) << line.toStdString();
        EXPECT_TRUE(line.contains(u'5')) << line.toStdString();
    }
}
