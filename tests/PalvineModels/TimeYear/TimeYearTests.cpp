#include "PalvineModels/TimeYear/LifeExpectancyTable.h"
#include "PalvineModels/TimeYear/TimeFormat.h"
#include "PalvineModels/TimeYear/TimeYear.h"
#include "PalvineModels/TimeYear/TouchSample.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace palvine {

namespace {

QDateTime at(const QTimeZone& zone, int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), zone);
}

} // namespace

TEST(TimeYear, LaysTheYearOutFromTheUsersWeek)
{
    const QTimeZone utc = QTimeZone::utc();
    struct Case {
        QDateTime now;
        Qt::DayOfWeek firstWeekday;
        int days, elapsed, leading, columns;
    };
    const Case cases[] = {
        {at(utc, 2024, 1, 1, 0), Qt::Monday, 366, 0, 0, 53}, // 2024 starts on a Monday
        {at(utc, 2024, 1, 1), Qt::Sunday, 366, 0, 1, 53},    {at(utc, 2024, 12, 31, 23), Qt::Monday, 366, 365, 0, 53},
        {at(utc, 2023, 7, 1), Qt::Sunday, 365, 181, 0, 53}, // 2023 starts on a Sunday
        {at(utc, 2028, 3, 1), Qt::Sunday, 366, 60, 6, 54},  // 2028 is a leap year starting on Saturday
    };
    for (const Case& c : cases) {
        const TimeYear year(c.now, {utc, c.firstWeekday});
        EXPECT_EQ(year.days, c.days);
        EXPECT_EQ(year.elapsed, c.elapsed);
        EXPECT_EQ(year.leading, c.leading);
        EXPECT_EQ(year.columns(), c.columns);
        EXPECT_EQ(year.remaining(), c.days - c.elapsed - 1);
        EXPECT_EQ(year.position(0), (TimeYear::Position{0, c.leading}));
    }
    const TimeYear first(at(utc, 2024, 1, 1), {utc, Qt::Monday});
    EXPECT_EQ(first.percent(), 0.0);
    EXPECT_EQ(first.start, QDateTime(QDate(2024, 1, 1), QTime(0, 0), utc));
    const TimeYear leap(at(utc, 2028, 6, 1), {utc, Qt::Sunday});
    EXPECT_EQ(leap.position(365).column, 53);
    EXPECT_EQ(TimeYear([&] { return at(utc, 2024, 1, 1); }, {utc, Qt::Monday}), first);
}

TEST(TimeYear, NextMidnightFollowsTheCalendarAcrossDaylightSaving)
{
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    const TimeYear spring(at(berlin, 2024, 3, 31), {berlin, Qt::Monday});
    EXPECT_EQ(spring.today.secsTo(spring.nextMidnight), 23 * 3600);
    const TimeYear autumn(at(berlin, 2024, 10, 27), {berlin, Qt::Monday});
    EXPECT_EQ(autumn.today.secsTo(autumn.nextMidnight), 25 * 3600);
    // The date is read in the calendar's zone, not the clock's.
    const TimeYear newYear(QDateTime(QDate(2023, 12, 31), QTime(23, 30), QTimeZone::utc()), {berlin, Qt::Monday});
    EXPECT_EQ(newYear.elapsed, 0);
}

TEST(TimeGridMetrics, ShrinksToFitButNeverGrows)
{
    struct Case {
        double width, height, scale;
    };
    // Natural grid of 53 x 7 cells of 10 with gap 2 and inset 3: 640 x 88.
    const Case cases[] = {{1000, 500, 1}, {320, 500, 0.5}, {1000, 44, 0.5}, {0, 500, 0}, {-10, 500, 0}};
    for (const Case& c : cases) {
        const TimeGridMetrics m(c.width, c.height, 53, 7, 10, 2, 3);
        EXPECT_DOUBLE_EQ(m.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_DOUBLE_EQ(m.cell, 10 * c.scale);
        EXPECT_DOUBLE_EQ(m.pitch, 12 * c.scale);
        EXPECT_DOUBLE_EQ(m.width, 640 * c.scale);
        EXPECT_DOUBLE_EQ(m.height, 88 * c.scale);
    }
    EXPECT_EQ(TimeGridMetrics(0, 0, 0, 0, 0, 0, 0).scale, 0.0);
}

TEST(LifeExpectancyTable, InterpolatesAndFallsBackToTheWorld)
{
    const auto table = coding::decode<LifeExpectancyTable>(JSONValue::decode(R"({
        "source": "Data set A, publisher B", "year": 2023,
        "countries": {"DE": {"20": 60, "30": 50.5, "x": 1, " 40": 2, "50": -3, "1e1": 70},
                      "WORLD": {"0": 72, "10": 64, "60": 20, "100": 2}}})"));
    struct Case {
        double age;
        std::optional<QString> country;
        std::optional<double> years;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {30, "DE", 50.5},
        {25, "de", 55.25},
        {10, "DE", 70},
        {15, "DE", 65},
        {35, "DE", 42},
        {5, std::nullopt, 68},
        {5, "FR", 68},
        {0, "DE", 72},
        {-0.0, std::nullopt, 72},
        {100, std::nullopt, 2},
        {101, "DE", std::nullopt},
        {-1, "DE", std::nullopt},
        {nan, "DE", std::nullopt},
        {inf, "DE", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.remainingYears(c.age, c.country), c.years) << c.age;

    const auto weeks = coding::decode<LifeExpectancyTable>(
        JSONValue::decode(R"({"source": "S", "year": 2023, "countries": {"WORLD": {"0": 30, "1": 1e300}}})"));
    EXPECT_EQ(weeks.remainingWeeks(0, std::nullopt), 1565);
    EXPECT_EQ(weeks.remainingWeeks(1, std::nullopt), std::nullopt);
    const LifeExpectancyTable noWorld{"S", 2023, {}};
    EXPECT_EQ(noWorld.remainingYears(30, "DE"), std::nullopt);
}

TEST(LifeExpectancyTable, CitesTheSourceUpToItsFirstComma)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ((LifeExpectancyTable{"Data set A, publisher B", 2023, {}}.citation(english)),
              QString::fromUtf8("Data set A \u00B7 2023"));
    EXPECT_EQ((LifeExpectancyTable{"Data set A", 12024, {}}.citation(english)),
              QString::fromUtf8("Data set A \u00B7 12024"));
    EXPECT_EQ((LifeExpectancyTable{",, Lead", 2023, {}}.citation(english)), QString::fromUtf8(" Lead \u00B7 2023"));
}

TEST(LifeExpectancyTable, BundledTableHasTheWorldAndCountries)
{
    const auto& table = LifeExpectancyTable::bundled();
    ASSERT_TRUE(table.has_value());
    ASSERT_TRUE(table->countries.contains("WORLD"));
    EXPECT_GE(table->countries.size(), 41);
    for (auto it = table->countries.begin(); it != table->countries.end(); ++it) {
        EXPECT_EQ(it.key(), it.key().toUpper());
        // Remaining years fall with age everywhere past the first year.
        std::optional<double> previous;
        for (int age = 1; age <= 100; age += 1) {
            const auto years = table->remainingYears(age, it.key());
            ASSERT_TRUE(years.has_value()) << it.key().toStdString() << age;
            if (previous) {
                EXPECT_LT(*years, *previous) << it.key().toStdString() << age;
            }
            previous = years;
        }
    }
    EXPECT_GT(*table->remainingYears(30, "jp"), *table->remainingYears(30, "ng"));
}

TEST(TimeFormat, WritesNumbersInTheLocale)
{
    const TimeFormat english(QLocale(QLocale::English, QLocale::UnitedStates));
    const TimeFormat german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(english.integer(12345, true), "12,345");
    EXPECT_EQ(english.integer(12345, false), "12345");
    EXPECT_EQ(english.integer(2024, false), "2024");
    EXPECT_EQ(german.integer(12345, true), "12.345");
    EXPECT_EQ(german.integer(2024, false), "2024");
    const std::pair<double, QString> percents[] = {
        {37.54, "37.5"}, {5, "5.0"}, {0, "0.0"}, {100, "100.0"}, {99.96, "100.0"}};
    for (const auto& [value, text] : percents)
        EXPECT_EQ(english.percent(value), text);
    EXPECT_EQ(german.percent(37.54), "37,5");
    EXPECT_EQ(english.percent(12345.6), "12,345.6");
}

TEST(TouchSample, EncodesExactlyItsFourKeys)
{
    const TouchSample sample{12.5, 40, 1234567.25, "move"};
    const JSONValue json = coding::encode(sample);
    EXPECT_EQ(json.object().keys(), (QStringList{"phase", "t", "x", "y"}));
    EXPECT_EQ(json["t"].kind(), JSONValue::Kind::number);
    EXPECT_EQ(coding::decode<TouchSample>(json), sample);
    EXPECT_THROW(coding::decode<TouchSample>(JSONValue::decode(R"({"x": 1, "y": 2, "phase": "up"})")), DecodingError);
    EXPECT_THROW(coding::decode<TouchSample>(JSONValue::decode(R"({"x": "1", "y": 2, "t": 3, "phase": "up"})")),
                 DecodingError);
}

} // namespace palvine
