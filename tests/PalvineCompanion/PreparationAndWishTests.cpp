#include "PalvineKit/Companion/NativeWishGo.h"
#include "PalvineKit/Companion/PreparationSession.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"

namespace palvine::test {
namespace {

using Route = NativeWishGo::Route;

TEST(NativeWishGo, EachWishKindHasItsRoute)
{
    const auto page = [](const char* name) {
        return std::optional<Route>(Route{Route::Case::page, QString::fromUtf8(name)});
    };
    const auto hint = [](const char* key) {
        return std::optional<Route>(Route{Route::Case::hint, QString::fromLatin1(key)});
    };
    const QList<std::tuple<QString, std::optional<QString>, std::optional<Route>>> cases = {
        {QStringLiteral("touch"), std::nullopt, hint("space.today.wish_ui.hint_touch")},
        {QStringLiteral("listen_song"), std::nullopt, hint("space.today.wish_ui.hint_listen_song")},
        {QStringLiteral("chat"), std::nullopt, hint("space.today.wish_ui.hint_chat")},
        {QStringLiteral("change_room"), std::nullopt, page("rooms")},
        {QStringLiteral("want_place"), QStringLiteral("Beach Café"), page("place:Beach Café")},
        {QStringLiteral("want_place"), QString(), std::nullopt},
        {QStringLiteral("want_place"), std::nullopt, std::nullopt},
        {QStringLiteral("play_game"), std::nullopt, page("games")},
        {QStringLiteral("focus"), std::nullopt, page("focus")},
        {QStringLiteral("pick_outfit"), std::nullopt, page("wardrobe")},
        {QStringLiteral("gift"), std::nullopt, page("props")},
        {QStringLiteral("Touch"), std::nullopt, std::nullopt},
        {QStringLiteral("touch "), std::nullopt, std::nullopt},
    };
    for (const auto& [kind, place, expected] : cases)
        EXPECT_EQ(NativeWishGo::route(kind, place), expected) << kind.toStdString();
    EXPECT_NE((Route{Route::Case::page, QStringLiteral("x")}), (Route{Route::Case::hint, QStringLiteral("x")}));
}

const QString progressRoute = QStringLiteral("/api/companions/{id}/progress");

QByteArray failedProgress(bool canRetry)
{
    return QStringLiteral(R"({"ready":false,"status":"failed","stage":"moves","can_retry":%1})")
        .arg(canRetry ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

class PreparationSessionTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        session = std::make_unique<PreparationSession>(client.get(), QStringLiteral("pet_kumo"));
    }
    std::unique_ptr<PreparationSession> session;
};

TEST_F(PreparationSessionTest, ARefreshShowsTheProgressAndAFailedOneOnlyFlagsIt)
{
    ASSERT_FALSE(run(session->refresh()).error);
    ASSERT_TRUE(session->progress());
    EXPECT_FALSE(session->readFailed());
    EXPECT_FALSE(session->busy());
    service().route("GET", progressRoute, localservice::Answer::json(500, "{}"));
    ASSERT_FALSE(run(session->refresh()).error);
    EXPECT_TRUE(session->readFailed());
    EXPECT_TRUE(session->progress()) << "the last progress stays";
}

TEST_F(PreparationSessionTest, AnInvalidatedReadChangesNothing)
{
    service().route("GET", progressRoute, localservice::Answer::json(500, "{}").after(std::chrono::milliseconds(200)));
    auto reading = start(session->refresh());
    EXPECT_TRUE(session->busy());
    session->invalidate();
    EXPECT_FALSE(session->busy());
    ASSERT_TRUE(spinUntil([&] { return reading->finished; }));
    EXPECT_FALSE(session->readFailed());
    EXPECT_FALSE(session->busy());
}

TEST_F(PreparationSessionTest, AResumeSendsTheFreshRecordsRepairsThenReadsAgain)
{
    service().route("GET", progressRoute, localservice::Answer::json(200, failedProgress(true)));
    ASSERT_FALSE(run(session->refresh()).error);
    service().clearRequests();
    ASSERT_FALSE(run(session->resume()).error);
    EXPECT_EQ(paths(), (QStringList{QStringLiteral("GET /api/companions/pet_kumo/progress"),
                                    QStringLiteral("POST /api/companions/pet_kumo/progress/retry"),
                                    QStringLiteral("GET /api/companions/pet_kumo/progress")}));
    EXPECT_FALSE(session->notice());

    service().route("POST", QStringLiteral("/api/companions/{id}/progress/retry"),
                    localservice::Answer::json(500, "{}"));
    service().clearRequests();
    ASSERT_FALSE(run(session->resume()).error);
    EXPECT_EQ(session->notice(),
              std::optional<QString>(NativeCopy::text(QStringLiteral("native.unavailable"), NativeCopy::locale())));
    EXPECT_FALSE(session->readFailed());
    EXPECT_EQ(requestsTo(QStringLiteral("/progress"), "GET").size(), 1) << "no read after a failed repair";
}

} // namespace
} // namespace palvine::test
