#include "PalvineModels/Text/NativeCompanionDay.h"
#include "PalvineModels/Text/NativeCompanionLabels.h"
#include "PalvineModels/Text/NativeCopyTable.h"
#include "PalvineModels/Text/NativeDate.h"

#include <gtest/gtest.h>

#include <ctime>

namespace palvine {

namespace {

TEST(NativeDate, ParsesOnlyInternetDateTimes)
{
    const QDateTime expected(QDate(2024, 5, 1), QTime(8, 30, 15), Qt::UTC);
    EXPECT_EQ(NativeDate::parse("2024-05-01T08:30:15Z"), expected);
    EXPECT_EQ(NativeDate::parse("2024-05-01T08:30:15.250Z"), expected.addMSecs(250));
    EXPECT_EQ(NativeDate::parse("2024-05-01T10:30:15+02:00"), expected);
    EXPECT_EQ(NativeDate::parse("2024-05-01T03:00:15.5-05:30"), expected.addMSecs(500));
    for (const char* refused : {"2024-05-01", "", "2024-05-01T08:30:15", "2024-05-01 08:30:15Z", "2024-05-01t08:30:15Z",
                                "2024-05-01T08:30:15z", "2024-05-01T08:30Z", "2024-5-01T08:30:15Z", "20240501T083015Z",
                                "2024-05-01T08:30:15+0200", "2024-02-30T08:30:15Z", "2024-05-01T24:00:00Z",
                                "2024-05-01T08:30:15.Z", " 2024-05-01T08:30:15Z", "2024-05-01T08:30:15Z\n"})
        EXPECT_EQ(NativeDate::parse(QString::fromUtf8(refused)), std::nullopt) << refused;
}

TEST(NativeDate, ShowsAServiceDateInTheLanguagesMediumStyle)
{
    EXPECT_EQ(NativeDate::text("2024-05-01", "en"), "May 1, 2024");
    EXPECT_EQ(NativeDate::text("2024-05-01", "zh"), "2024年5月1日");
    EXPECT_EQ(NativeDate::text("2024-05-01", "ja"), "2024/05/01");
    EXPECT_EQ(NativeDate::text("2024-05-01", "ko"), "2024. 5. 1.");
    EXPECT_EQ(NativeDate::text("2024-05-01", "fr"), "1 mai 2024");
    EXPECT_EQ(NativeDate::text("soon", "en"), "soon");
    EXPECT_EQ(NativeDate::text("next week!", "en"), "next week!");
}

TEST(NativeDate, SystemLocaleIdsUseTheirLanguagesStyle)
{
    for (const char* id : {"en", "en_US", "en-GB", "EN_us"})
        EXPECT_EQ(NativeDate::text("2024-05-01", id), "May 1, 2024") << id;
    EXPECT_EQ(NativeDate::text("2024-05-01", "fr_CA"), "1 mai 2024");
    EXPECT_EQ(NativeDate::text("2024-05-01", "zh_Hans_CN"), "2024年5月1日");
    const NativeCopyTable table =
        NativeCopyTable::fromFragments({{"t.json", R"({"fr": {"a": "Un"}, "en": {"a": "One"}})"}});
    EXPECT_EQ(table.text("a", "fr_FR"), "Un");
    EXPECT_EQ(table.text("a", "fr-FR"), "Un");
    EXPECT_EQ(NativeCompanionLabels::pose("sit", JSONValue::decode(R"({"label": {"fr": "Assis", "en": "Sitting"}})"),
                                          "fr_FR", NativeCompanionLabels::Texts{table, "fr"}),
              "Assis");
}

TEST(NativeDate, DateAloneNeverShiftsWithTheSystemTimeZone)
{
    const QByteArray saved = qgetenv("TZ");
    for (const char* zone : {"Etc/GMT+12", "Etc/GMT-14"}) {
        qputenv("TZ", zone);
        tzset();
        EXPECT_EQ(NativeDate::text("2024-05-01", "en"), "May 1, 2024") << zone;
    }
    qputenv("TZ", "Etc/GMT-14");
    tzset();
    EXPECT_EQ(NativeDate::text("2024-05-01T20:00:00Z", "en"), "May 2, 2024"); // timestamps use the system zone
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

const NativeCopyTable& labelTable()
{
    static const NativeCopyTable table = NativeCopyTable::fromJSON(R"({
        "en": {"r3.knownDay": "Day {n}, {n} days", "r3.memorialDay": "In memory {n}", "shell.private_space": "Private",
               "scene.names.garden": "Garden", "station.myPose": "My pose", "station.standing.title": "Standing",
               "space.guide.station.lying.rest": "Lie here", "wave": "Wave", "space.hop": "Hop"},
        "fr": {"r3.knownDay": "Jour {n}", "scene.names.garden": "Jardin", "station.myPose": "Ma pose"}
    })");
    return table;
}

TEST(NativeCompanionDay, CountsAtLeastOneDayAndKnowsMemorials)
{
    EXPECT_EQ(NativeCompanionDay::text("classic", 12, "en", labelTable()), "Day 12, 12 days");
    EXPECT_EQ(NativeCompanionDay::text("classic", 0, "fr", labelTable()), "Jour 1");
    EXPECT_EQ(NativeCompanionDay::text("classic", -3, "en", labelTable()), "Day 1, 1 days");
    EXPECT_EQ(NativeCompanionDay::text("kit-memorial", 40, "fr", labelTable()), "In memory 40");
    EXPECT_EQ(NativeCompanionDay::text("Memorial", 2, "en", labelTable()), "Day 2, 2 days");
    EXPECT_FALSE(NativeCompanionDay::showsStreak("classic", 0));
    EXPECT_FALSE(NativeCompanionDay::showsStreak("memorial", 5));
    EXPECT_TRUE(NativeCompanionDay::showsStreak("classic", 1));
    EXPECT_TRUE(NativeCompanionDay::showsStreak("Memorial", 1));
}

TEST(NativeCompanionLabels, RoomsAndPoses)
{
    const NativeCompanionLabels::Texts texts{labelTable(), "ko"};
    EXPECT_EQ(NativeCompanionLabels::room("garden", "fr", texts), "Jardin");
    EXPECT_EQ(NativeCompanionLabels::room("garden", "ko", texts), "Garden");
    EXPECT_EQ(NativeCompanionLabels::room("attic", "fr", texts), "Private");

    const auto pose = [&](const char* id, const char* plan) {
        return NativeCompanionLabels::pose(QString::fromUtf8(id), JSONValue::decode(plan), "fr", texts);
    };
    EXPECT_EQ(pose("sit", R"({"label": {"fr": " \n", "en": "Sitting"}})"), "Sitting");
    EXPECT_EQ(pose("sit", R"({"label": {"fr": " Assis ", "en": "Sitting"}})"), " Assis ");
    EXPECT_EQ(pose("pose_3fa9", R"({"label": {"fr": "pose_3fa9", "en": "pose_beef", "zh": "pose_01"}})"), "Ma pose");
    EXPECT_EQ(pose("standing", R"({"label": {"en": "standing"}})"), "Standing");
    EXPECT_EQ(pose("lying", "null"), "Please try again."); // its title key is missing from this table
    EXPECT_EQ(pose("sit", R"({"label": "Perched"})"), "Perched");
    EXPECT_EQ(pose("sit", R"({"label": {"en": "pose_ABC"}})"), "pose_ABC"); // upper-case hex is a real label
}

TEST(NativeCompanionLabels, GuideStations)
{
    const NativeCompanionLabels::Texts texts{labelTable(), "en"};
    const auto station = [&](const char* json) {
        return NativeCompanionLabels::guideStation(JSONValue::decode(json), "fr", texts);
    };
    EXPECT_EQ(station(R"({"station": "sofa", "label": {"zh": "沙发"}})"), "沙发");
    EXPECT_EQ(station(R"({"station": "lying", "label": "Couché"})"), "Lie here"); // a plain string is not used
    EXPECT_EQ(station(R"({"station": "sofa", "label": {"en": "sofa"}})"), "Ma pose");
}

TEST(NativeCompanionLabels, Actions)
{
    const NativeCompanionLabels::Texts texts{labelTable(), "en"};
    const auto action = [&](const char* json) {
        return NativeCompanionLabels::action(JSONValue::decode(json), "fr", texts);
    };
    EXPECT_EQ(action(R"({"label": {"key": "wave", "text": "ignored"}})"), "Wave");
    EXPECT_EQ(action(R"({"label": {"key": "hop"}})"), "Hop");                // "space." put in front
    EXPECT_EQ(action(R"({"label": {"key": "skip"}})"), "Please try again."); // and its own fallbacks
    EXPECT_EQ(action(R"({"kind": "anchor_window_rest", "label": {"text": "window"}})"), "Ma pose");
    EXPECT_EQ(action(R"({"kind": "anchor_window_rest"})"), "");
    EXPECT_EQ(action(R"({"label": {"text": "wave"}})"), "Wave");
    EXPECT_EQ(action(R"({"label": {"text": "Stretch a little"}})"), "Stretch a little");
    EXPECT_EQ(action(R"({"kind": "anchor_sofa_to", "label": {"texts": {"fr": "sofa", "en": "Sofa"}}})"), "Sofa");
    EXPECT_EQ(action(R"({"label": {"texts": {"fr": 3}}})"), "");
}

} // namespace

} // namespace palvine
