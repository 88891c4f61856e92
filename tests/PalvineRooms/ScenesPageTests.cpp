#include "PalvineKit/Places/NativeScenesView.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"
#include "tests/PalvineRooms/RoomsServiceFixture.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace palvine {

namespace {

using localservice::Answer;
const QString scenesRoute = QStringLiteral("/api/native/v1/companions/{id}/life/scenes");

TEST(ScenesDraw, TextMustBeNotBlankAndAtMost200Units)
{
    struct Case {
        QString place;
        bool allowed;
    } cases[] = {
        {"  \n ", false},
        {QString(200, u'a'), true},
        {QString(201, u'a'), false},
        {QString(199, u'a') + QString::fromUtf8("😀"), false}, // outside the basic plane: two units
        {QString(199, u' ') + "a", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeScenesSession::canDraw(c.place), c.allowed) << c.place.size();
}

class ScenesPageTest : public test::RoomsServiceTest {
protected:
    QStringList visited;
    int changes = 0;
    std::function<void()> visitFails;

    std::unique_ptr<NativeScenesView> page()
    {
        auto view = std::make_unique<NativeScenesView>(
            client.get(), "pet_1",
            [this](QString id) -> QCoro::Task<void> {
                visited << id;
                if (visitFails)
                    visitFails();
                co_return;
            },
            [this]() -> QCoro::Task<void> {
                ++changes;
                co_return;
            });
        show(view.get(), QSize(560, 900));
        EXPECT_TRUE(test::spinUntil([&] { return !view->session()->busy(); }));
        settle();
        return view;
    }
    QList<QJsonObject> posts()
    {
        QList<QJsonObject> bodies;
        for (const auto& request : requestsTo("POST", "/life/scenes"))
            bodies << QJsonDocument::fromJson(request.body).object();
        return bodies;
    }
    static void waitIdle(NativeScenesSession* session)
    {
        ASSERT_TRUE(test::spinUntil([&] { return !session->busy() && !session->drawing(); }));
    }
};

TEST_F(ScenesPageTest, ListsTasksAndSendsTheirActions)
{
    auto view = page();
    NativeScenesSession* session = view->session();
    EXPECT_TRUE(session->drawingActive()) << "a filming task keeps the page polling";
    EXPECT_TRUE(find(view.get(), "scenes.new"));
    EXPECT_EQ(view->findChildren<QAbstractButton*>("scenes.choose").size(), 2);
    EXPECT_TRUE(find(view.get(), "scenes.reroll"));
    save(view.get(), "scenes-page");

    view->findChildren<QAbstractButton*>("scenes.choose")[1]->click();
    waitIdle(session);
    click(find(view.get(), "scenes.reroll"));
    waitIdle(session);
    click(find(view.get(), "scenes.taskRetry"));
    waitIdle(session);
    const auto bodies = posts();
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies[0], QJsonObject({{"task_id", "t-plates"}, {"action", "confirm"}, {"plate", ""}}));
    EXPECT_EQ(bodies[1], QJsonObject({{"task_id", "t-plates"}, {"action", "reroll"}}));
    EXPECT_EQ(bodies[2], QJsonObject({{"task_id", "t-failed"}, {"action", "retry"}}));
    EXPECT_EQ(requestsTo("GET", "/life/scenes").size(), 4) << "every action reloads";
    EXPECT_TRUE(requestsTo("GET", "/life/scenes").last().query.startsWith("locale="));
}

TEST_F(ScenesPageTest, DrawSendsTheTrimmedTextAndAFailedDrawSaysSo)
{
    auto view = page();
    view->placeField()->setText("  a quiet  attic \n");
    click(find(view.get(), "scenes.draw"));
    waitIdle(view->session());
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts()[0], QJsonObject({{"place_text", "a quiet  attic"}}));
    EXPECT_EQ(view->placeField()->text(), "  a quiet  attic \n") << "the field keeps what was typed";

    local.service().route("POST", scenesRoute, Answer::json(500, R"({"error":"busy"})"));
    click(find(view.get(), "scenes.draw"));
    waitIdle(view->session());
    settle();
    EXPECT_TRUE(view->session()->error()) << "a failed draw shows an error";
    EXPECT_TRUE(find(view.get(), "scenes.failure"));
}

TEST_F(ScenesPageTest, EnteringAReadyPlaceReportsTheChangeAndACancelledEntryIsSilent)
{
    auto view = page();
    click(find(view.get(), "scenes.enter"));
    waitIdle(view->session());
    EXPECT_EQ(visited, QStringList({"lib:bakery"}));
    EXPECT_EQ(changes, 1);

    struct Case {
        const char* name;
        std::function<void()> fail;
        bool notice;
    } cases[] = {
        {"cancelled", [] { throw CancellationError(); }, false},
        {"failed", [] { throw PalvineError::server(500, "x"); }, true},
    };
    for (const Case& c : cases) {
        auto fresh = page();
        visitFails = c.fail;
        click(find(fresh.get(), "scenes.enter"));
        waitIdle(fresh->session());
        EXPECT_EQ(fresh->session()->error().has_value(), c.notice) << c.name;
        EXPECT_EQ(changes, 1) << c.name;
    }
}

TEST_F(ScenesPageTest, WithoutTheCapabilityEveryLoadFails)
{
    local.service().route("GET", "/api/native/v1/capabilities",
                          Answer::json(200, R"({"contract_version":1,"min_supported_contract":1,"build_id":"b",)"
                                            R"("min_client_build":1,"features":{"custom_scenes":false}})"));
    auto view = page();
    EXPECT_TRUE(view->session()->error());
    EXPECT_TRUE(requestsTo("GET", "/life/scenes").isEmpty());
    EXPECT_FALSE(view->findChild<QWidget*>("scenes.new"));
}

} // namespace

} // namespace palvine
