#include "PalvineKit/Notifications/InboxRow.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeDate.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace palvine {
namespace {

JSONValue row(JSONValue::Object members)
{
    return JSONValue(std::move(members));
}

const QTimeZone utc = QTimeZone::utc();
const QDateTime now(QDate(2025, 3, 17), QTime(15, 0), Qt::UTC);

TEST(InboxRowTest, KindLabelAndTextFallBackToBuiltInTexts)
{
    const auto en = QStringLiteral("en");
    ASSERT_EQ(NativeCopy::locale(), en) << "the test expects English texts";
    struct Case {
        JSONValue::Object members;
        QString label;
        QString text;
    };
    const std::vector<Case> cases = {
        {{},
         NativeCopy::text(QStringLiteral("mac.inbox.kind.said"), en),
         NativeCopy::text(QStringLiteral("native.eventMessage"), en)},
        {{{QStringLiteral("kind"), JSONValue(QStringLiteral("ready"))}},
         NativeCopy::text(QStringLiteral("mac.inbox.kind.ready"), en),
         NativeCopy::text(QStringLiteral("native.eventReady"), en)},
        {{{QStringLiteral("kind"), JSONValue(QStringLiteral("ready"))},
          {QStringLiteral("kind_line"), JSONValue(QString())}},
         NativeCopy::text(QStringLiteral("mac.inbox.kind.ready"), en),
         NativeCopy::text(QStringLiteral("native.eventReady"), en)},
        {{{QStringLiteral("kind_line"), JSONValue(QStringLiteral("sang"))},
          {QStringLiteral("body"), JSONValue(QStringLiteral("Hi <b>"))}},
         QStringLiteral("sang"),
         QStringLiteral("Hi <b>")},
        {{{QStringLiteral("kind"), JSONValue(7)}, {QStringLiteral("body"), JSONValue(true)}},
         NativeCopy::text(QStringLiteral("mac.inbox.kind.said"), en),
         NativeCopy::text(QStringLiteral("native.eventMessage"), en)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InboxRow::inboxKindLabel(row(c.members)), c.label);
        EXPECT_EQ(InboxRow::inboxText(row(c.members)), c.text);
    }
    EXPECT_EQ(InboxRow::inboxTitle(row({}), QStringLiteral("Mochi")), QStringLiteral("Mochi ") + cases[0].label);
    EXPECT_EQ(InboxRow::inboxTitle(row({}), std::nullopt), cases[0].label);
}

TEST(InboxRowTest, RelativeTimeBands)
{
    const auto at = [](const QString& text) { return row({{QStringLiteral("occurred_at"), JSONValue(text)}}); };
    const auto ago = [&](int seconds) { return at(now.addSecs(-seconds).toString(Qt::ISODate)); };
    const auto minutes = [](int n) {
        return NativeCopy::format(QStringLiteral("mac.inbox.minutesAgo"), {{QStringLiteral("n"), QString::number(n)}},
                                  QStringLiteral("en"));
    };
    struct Case {
        JSONValue row;
        QString expected;
    };
    const std::vector<Case> cases = {
        {ago(30), minutes(1)},
        {ago(119), minutes(1)},
        {ago(120), minutes(2)},
        {ago(3599), minutes(59)},
        {ago(-600), minutes(1)}, // later today counts as now
        {ago(3600), NativeCopy::format(QStringLiteral("mac.inbox.hoursAgo"),
                                       {{QStringLiteral("n"), QStringLiteral("1")}}, QStringLiteral("en"))},
        {ago(7200), QLocale(QStringLiteral("en")).toString(QTime(13, 0), QLocale::ShortFormat)},
        {at(QStringLiteral("2025-03-16T23:30:00Z")),
         NativeCopy::text(QStringLiteral("mac.inspector.yesterday"), QStringLiteral("en"))},
        {at(QStringLiteral("2025-03-17T14:59:30.250Z")), minutes(1)},
        {at(QStringLiteral("2025-03-15")), NativeDate::text(QStringLiteral("2025-03-15"), QLocale::system().name())},
        {at(QStringLiteral("soon")), QStringLiteral("soon")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InboxRow::inboxTime(c.row, now, utc), c.expected) << c.row["occurred_at"].string().toStdString();
}

TEST(InboxRowTest, SameDayTestReadsOnlyWholeSecondDateTimes)
{
    const auto isToday = [](const char* text) {
        return InboxRow::inboxIsToday(row({{QStringLiteral("occurred_at"), JSONValue(QString::fromLatin1(text))}}), now,
                                      utc);
    };
    EXPECT_TRUE(isToday("2025-03-17T01:00:00Z"));
    EXPECT_TRUE(isToday("2025-03-17T10:00:00+02:00"));
    EXPECT_FALSE(isToday("2025-03-17T10:00:00.500Z"));
    EXPECT_FALSE(isToday("2025-03-17"));
    EXPECT_FALSE(isToday("2025-03-16T23:59:59Z"));
    EXPECT_FALSE(isToday("2025-03-17T10:00:00Z\n"));
}

} // namespace
} // namespace palvine
