#include "PalvineKit/Today/NativeMacRoomTodayView.h"
#include "PalvineKit/Today/NativeRoomTodayView.h"
#include "PalvineKit/Today/NativeTodaySession.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/PalvineProps/PropsServiceFixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>

namespace palvine {

namespace {

using localservice::Answer;
const QString todayRoute = QStringLiteral("/api/native/v1/companions/{id}/life/today");

class TodayPageTest : public test::PropsServiceTest {
protected:
    QStringList opened;

    void SetUp() override
    {
        test::PropsServiceTest::SetUp();
        QFile::remove(NativeTodaySession::cacheFile("pet_mochi"));
    }

    std::unique_ptr<NativeMacRoomTodayView> page(const QString& kit = "dog", bool roomPage = true)
    {
        auto view = std::make_unique<NativeMacRoomTodayView>(
            client.get(), "pet_mochi", "Mochi", kit, 12, [this] { opened << "day"; }, [this] { opened << "evening"; },
            [this] { opened << "reminders"; });
        if (roomPage)
            view->setRoomPage([this](QString name) { opened << name; });
        show(view.get(), QSize(380, 900));
        EXPECT_TRUE(test::spinUntil([&] { return !view->session()->busy(); }));
        settle();
        view->rebuildNow();
        settle();
        return view;
    }
    static QString textOf(QWidget* root, const QString& name) { return find<QLabel>(root, name)->text(); }
};

TEST_F(TodayPageTest, ShowsTheDayAndLeadsWhereTheWishGoes)
{
    auto view = page();
    EXPECT_EQ(textOf(view.get(), "inspector.opener"), "Good morning! I saved you a spot by the window, Mochi.");
    EXPECT_EQ(textOf(view.get(), "inspector.flame.text"),
              NativeCopy::format("space.bond.flame.days", {{"n", "12"}}, "en"));
    EXPECT_EQ(textOf(view.get(), "inspector.flame.notes"),
              NativeCopy::format("space.bond.note.left", {{"n", "2"}}, "en"));
    EXPECT_EQ(textOf(view.get(), "inspector.meter.points"), "30 / 120");
    EXPECT_EQ(find(view.get(), "inspector.meter.bar")->accessibleDescription(), "25%");
    EXPECT_TRUE(find(view.get(), "inspector.surprise"));
    const QStringList sent = {QString::fromUtf8(requestsTo("/life/today").first().query),
                              QString::fromUtf8(requestsTo("/life/progress").first().query)};
    for (const QString& query : sent)
        EXPECT_TRUE(query.contains("tzOffsetMinutes=") && query.contains("locale=en")) << query.toStdString();
    save(view.get(), "today-page");

    click(find(view.get(), "inspector.wish.go"));
    click(find(view.get(), "inspector.surprise"));
    click(find(view.get(), "inspector.wish"));
    click(find(view.get(), "inspector.reminders"));
    click(find(view.get(), "inspector.goodnight"));
    EXPECT_EQ(opened, QStringList({"props", "day", "day", "reminders", "evening"}));
}

TEST_F(TodayPageTest, MemorialCompanionsAndWindowsWithoutPagesShowLess)
{
    auto view = page("memorial", false);
    EXPECT_TRUE(find(view.get(), "inspector.opener"));
    EXPECT_TRUE(find(view.get(), "inspector.wish"));
    for (const char* hidden : {"inspector.flame", "inspector.meter", "inspector.surprise", "inspector.wish.go"})
        EXPECT_EQ(view->findChild<QWidget*>(hidden), nullptr) << hidden;
}

TEST_F(TodayPageTest, TheDaysCopyShowsWhenTheServiceFails)
{
    page().reset();
    ASSERT_TRUE(QFile::exists(NativeTodaySession::cacheFile("pet_mochi")));
    local.service().route("GET", todayRoute, Answer::json(503, R"({"error":"down"})"));
    auto view = page();
    EXPECT_TRUE(find(view.get(), "inspector.failure"));
    EXPECT_TRUE(find(view.get(), "inspector.wish")) << "the cached day stays under the failure";
    EXPECT_EQ(view->findChild<QWidget*>("inspector.opener"), nullptr) << "the day's copy keeps no opener";
    save(view.get(), "today-failure");

    // Another day's copy is not used.
    NativeTodaySession::currentDay() = [] { return QDate::currentDate().addDays(1); };
    auto later = page();
    NativeTodaySession::currentDay() = [] { return QDate::currentDate(); };
    EXPECT_EQ(later->findChild<QWidget*>("inspector.wish"), nullptr);
}

TEST_F(TodayPageTest, BeforeTheFirstAnswerOnlyTheHeaderAndRowsShow)
{
    NativeMacRoomTodayView view(client.get(), "pet_mochi", "Mochi", "dog", 0, {}, {}, {});
    EXPECT_EQ(textOf(&view, "inspector.dayLine"), NativeCopy::format("r3.knownDay", {{"n", "1"}}, "en"));
    for (const char* hidden : {"inspector.loading", "inspector.unavailable", "inspector.wish", "inspector.failure"})
        EXPECT_EQ(view.findChild<QWidget*>(hidden), nullptr) << hidden;
    EXPECT_TRUE(find(&view, "inspector.reminders"));
    EXPECT_TRUE(find(&view, "inspector.goodnight"));
}

TEST_F(TodayPageTest, BondOffShowsThePlaceholder)
{
    QJsonObject capabilities = QJsonDocument::fromJson(fixture("capabilities.json")).object();
    QJsonObject features = capabilities["features"].toObject();
    features.insert("bond", false);
    capabilities.insert("features", features);
    local.service().route("GET", QStringLiteral("/api/native/v1/capabilities"), Answer::json(200, capabilities));
    auto view = page();
    EXPECT_TRUE(find(view.get(), "inspector.unavailable"));
    EXPECT_EQ(view->findChild<QWidget*>("inspector.flame"), nullptr);
    EXPECT_TRUE(requestsTo("/life/today").isEmpty());
}

class RoomTodayPanelTest : public TodayPageTest {
protected:
    std::unique_ptr<NativeRoomTodayView> panel(const QString& kit)
    {
        auto view = std::make_unique<NativeRoomTodayView>(
            client.get(), "pet_mochi", "Mochi", kit, 12, [this] { opened << "focus"; }, [this] { opened << "day"; },
            [this] { opened << "evening"; });
        show(view.get(), QSize(340, 760));
        EXPECT_TRUE(test::spinUntil([&] { return !view->session()->busy(); }));
        settle();
        view->rebuildNow();
        settle();
        return view;
    }
};

TEST_F(RoomTodayPanelTest, ShowsTheStreakAndTheLineOfTheDay)
{
    auto view = panel("human@1");
    EXPECT_EQ(view->streak(), 12);
    EXPECT_EQ(find(view.get(), "inspector.flame")->accessibleName(),
              NativeCopy::format("r1.streak", {{"n", "12"}}, "en"));
    // The person form of the wish's key is asked for whether or not the tables hold it.
    EXPECT_EQ(textOf(view.get(), "inspector.dayLineText"), NativeCopy::text("space.wish.gift_person", "en"));
    save(view.get(), "room-today-panel");
    click(find(view.get(), "inspector.day"));
    click(find(view.get(), "inspector.goodnight"));
    click(find(view.get(), "inspector.focus"));
    EXPECT_EQ(opened, QStringList({"day", "evening", "focus"}));
}

TEST_F(RoomTodayPanelTest, MemorialsAndFailuresShowTheDefaults)
{
    local.service().route("GET", todayRoute, Answer::json(500, R"({"error":"down"})"));
    auto view = panel("memorial");
    EXPECT_EQ(view->findChild<QWidget*>("inspector.flame"), nullptr);
    EXPECT_EQ(textOf(view.get(), "inspector.dayLineText"), NativeCopy::text("r3.dayLine", "en"));
    auto* failure = find<NativeInlineFailure>(view.get(), "inspector.failure");
    EXPECT_EQ(failure->retryButton(), nullptr) << "the panel offers no retry";
}

} // namespace

} // namespace palvine
