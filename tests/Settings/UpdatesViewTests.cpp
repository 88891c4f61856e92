#include "PalvineKit/Focus/NativeFocusImage.h"
#include "PalvineKit/Settings/NativeUpdatesView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ViewHarness.h"
#include "tools/localservice/core/Fixtures.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace palvine {
namespace {

// The local service with a signed-in client, run beside the view harness.
struct Service : test::CompanionFixture {
    void TestBody() override {}
    using CompanionFixture::client;
    using CompanionFixture::requestsTo;
    using CompanionFixture::run;
    using CompanionFixture::service;
    using CompanionFixture::SetUp;
    using CompanionFixture::signIn;
    using CompanionFixture::TearDown;
    using CompanionFixture::url;
};

const QString listPath = QStringLiteral("/api/native/v1/account/updates");
const QString tryPrefix = QStringLiteral("/api/native/v1/account/updates/try/");

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

class UpdatesViewTest : public test::ViewHarness {
protected:
    Service local;
    QList<JSONValue> opened;
    bool opens = true;

    void SetUp() override
    {
        ViewHarness::SetUp();
        local.SetUp();
    }

    void TearDown() override
    {
        ViewHarness::TearDown();
        local.TearDown();
    }

    std::unique_ptr<NativeUpdatesView> page()
    {
        auto made = std::make_unique<NativeUpdatesView>(local.client.get(), [this](const JSONValue& target) {
            opened.append(target);
            return opens;
        });
        show(made.get(), {640, 900});
        return made;
    }

    // The cards on the page, after the replaced ones are gone.
    static QList<QWidget*> cards(NativeUpdatesView& view)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view.findChildren<QWidget*>(QStringLiteral("updates.card"));
    }

    static bool settled(const NativeUpdatesView& view) { return !view.busy() && (view.loaded() || view.error()); }

    void serveCapabilities(const QJsonValue& updatesFeed)
    {
        QJsonObject capabilities =
            QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                               QStringLiteral("capabilities.json")))
                .object();
        QJsonObject features = capabilities.value("features").toObject();
        if (updatesFeed.isUndefined())
            features.remove(QStringLiteral("updates_feed"));
        else
            features.insert(QStringLiteral("updates_feed"), updatesFeed);
        capabilities.insert(QStringLiteral("features"), features);
        local.service().route("GET", QStringLiteral("/api/native/v1/capabilities"),
                              localservice::Answer::json(200, QJsonValue(capabilities)));
    }
};

TEST_F(UpdatesViewTest, CardsShowTheirPictureFilmAndTryButtonAsTheRecordSays)
{
    // The account's media store opens for the signed-in account, as signing in does.
    local.signIn();
    ASSERT_FALSE(local.run(local.client->activateLocalAccount(QStringLiteral("user_ada"))).error);
    auto view = page();
    ASSERT_TRUE(test::spinUntil([&] { return settled(*view); }));
    settle();
    const auto lists = local.requestsTo(listPath, "GET");
    ASSERT_EQ(lists.size(), 1);
    ASSERT_EQ(lists[0].queryItems.size(), 1);
    EXPECT_EQ(lists[0].queryValue(QStringLiteral("locale")), NativeCopy::locale());
    ASSERT_EQ(view->rows().size(), 3);
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("updates.retry")), nullptr);

    const auto shown = cards(*view);
    ASSERT_EQ(shown.size(), 3);
    // A path beginning with "/" is the picture on the service's host.
    auto* picture = shown[0]->findChild<NativeFocusImage*>(QStringLiteral("updates.picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sources(), QList<QUrl>{local.url(QStringLiteral("/api/explore/shared-photos/cover"))});
    EXPECT_EQ(picture->height(), 180);
    EXPECT_NE(shown[0]->findChild<QWidget*>(QStringLiteral("updates.try")), nullptr);
    // A film offers its button and no try without "try_path"; another kind shows no media, and a null
    // "try_path" no try.
    EXPECT_NE(shown[1]->findChild<QWidget*>(QStringLiteral("updates.play")), nullptr);
    EXPECT_EQ(shown[1]->findChild<QWidget*>(QStringLiteral("updates.try")), nullptr);
    EXPECT_EQ(shown[2]->findChild<QWidget*>(QStringLiteral("updates.picture")), nullptr);
    EXPECT_EQ(shown[2]->findChild<QWidget*>(QStringLiteral("updates.play")), nullptr);
    EXPECT_EQ(shown[2]->findChild<QWidget*>(QStringLiteral("updates.try")), nullptr);
    EXPECT_TRUE(test::spinUntil([&] { return picture->showsPicture(); }));
    save(view.get(), QStringLiteral("settings-updates"));

    click(shown[1]->findChild<QWidget*>(QStringLiteral("updates.play")));
    EXPECT_EQ(view->playing(), QStringLiteral("updates/focus-cue"));
    ASSERT_NE(view->filmSheet(), nullptr);
    click(find<QWidget>(view->window(), QStringLiteral("updates.film.close")));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->playing(), std::nullopt);
    EXPECT_EQ(view->filmSheet(), nullptr);
    EXPECT_FALSE(view->busy()) << "the film leaves the page's requests alone";
}

TEST_F(UpdatesViewTest, TryingHandsTheTargetWithItsPlaybookOrSaysItIsUnavailable)
{
    auto view = page();
    ASSERT_TRUE(test::spinUntil([&] { return settled(*view); }));
    settle();
    click(find<QWidget>(view.get(), QStringLiteral("updates.try")));
    ASSERT_TRUE(test::spinUntil([&] { return !view->busy() && !opened.isEmpty(); }));
    const auto tries = local.requestsTo(tryPrefix + QStringLiteral("shared-photos"), "GET");
    ASSERT_EQ(tries.size(), 1);
    EXPECT_EQ(tries[0].queryItems.size(), 1);
    EXPECT_EQ(opened[0]["type"].string(), QStringLiteral("create"));
    EXPECT_EQ(opened[0]["playbook"]["steps"].qt().toInt(), 1);
    EXPECT_EQ(view->error(), std::nullopt);

    const struct {
        const char* name;
        int status;
        const char* reply;
        bool hostOpens;
        bool reachesHost;
        const char* error;
    } cases[] = {
        {"not available", 200, R"({"available":false,"target":{"a":1}})", true, false, "e1.tryUnavailable"},
        {"available missing", 200, R"({"target":{"a":1}})", true, false, "e1.tryUnavailable"},
        {"available as text", 200, R"({"available":"true","target":{}})", true, false, "e1.tryUnavailable"},
        {"host cannot open", 200, R"({"available":true,"target":{"a":1}})", false, true, "e1.tryUnavailable"},
        {"server error", 500, R"({"code":"BROKEN"})", true, false, "ui.accountActionFailed"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        opened.clear();
        opens = entry.hostOpens;
        local.service().route("GET", tryPrefix + QStringLiteral("{id}"),
                              localservice::Answer::json(entry.status, entry.reply));
        local.run(view->tryUpdate(QStringLiteral("shared-photos")));
        EXPECT_EQ(opened.size(), entry.reachesHost ? 1 : 0);
        EXPECT_EQ(view->error(), text(entry.error));
        EXPECT_FALSE(view->busy());
    }
    // A failed try leaves the cards with the notice and the retry button.
    settle();
    EXPECT_EQ(cards(*view).size(), 3);
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("updates.retry")), nullptr);

    // A target that is not an object becomes an object holding only the playbook.
    opens = true;
    opened.clear();
    local.service().route("GET", tryPrefix + QStringLiteral("{id}"),
                          localservice::Answer::json(200, R"({"available":true,"target":"x","playbook":[1]})"));
    local.run(view->tryUpdate(QStringLiteral("a-1")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QJsonDocument(opened[0].qt().toObject()).toJson(QJsonDocument::Compact), R"({"playbook":[1]})");
    EXPECT_EQ(view->error(), std::nullopt) << "an opened target clears the notice";

    const qsizetype sent = local.requestsTo(QString(), "GET").size();
    for (const QString& id : {QStringLiteral("Shared"), QStringLiteral("a b"), QStringLiteral("a_b"), QString(),
                              QString(65, QLatin1Char('a')), QStringLiteral("a/../b")}) {
        local.run(view->tryUpdate(id));
        EXPECT_FALSE(view->busy());
    }
    EXPECT_EQ(local.requestsTo(QString(), "GET").size(), sent) << "an identifier out of the pattern sends nothing";
}

TEST_F(UpdatesViewTest, WithoutTheUpdatesFeatureNoListIsAskedFor)
{
    for (const QJsonValue& feature : {QJsonValue(false), QJsonValue(QJsonValue::Undefined)}) {
        SCOPED_TRACE(feature.isBool() ? "false" : "absent");
        // The client keeps the capabilities it read; each case asks a fresh one.
        local.TearDown();
        local.SetUp();
        serveCapabilities(feature);
        auto view = page();
        ASSERT_TRUE(test::spinUntil([&] { return settled(*view); }));
        settle();
        EXPECT_EQ(view->error(), text("ui.accountLoadFailed"));
        EXPECT_FALSE(view->loaded());
        EXPECT_TRUE(find<QWidget>(view.get(), QStringLiteral("updates.retry"))->isEnabled());
        EXPECT_TRUE(local.requestsTo(listPath, "GET").isEmpty());
        if (!feature.isBool())
            save(view.get(), QStringLiteral("settings-updates-unavailable"));
    }
}

TEST_F(UpdatesViewTest, AListWithoutCardsIsEmptyAndAFailedReloadKeepsTheCards)
{
    for (const char* reply : {R"({})", R"({"cards":{"id":"x"}})"}) {
        SCOPED_TRACE(reply);
        local.service().route("GET", listPath, localservice::Answer::json(200, reply));
        NativeUpdatesView view(local.client.get(), {});
        show(&view, {640, 400});
        ASSERT_TRUE(test::spinUntil([&] { return settled(view); }));
        settle();
        EXPECT_TRUE(view.loaded());
        EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("updates.empty")), nullptr);
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("updates.retry")), nullptr);
    }

    local.service().route("GET", listPath,
                          localservice::Answer::json(200, R"({"cards":[{"id":"one","title":"One","body":"First"}]})"));
    auto view = page();
    ASSERT_TRUE(test::spinUntil([&] { return settled(*view); }));
    ASSERT_EQ(view->rows().size(), 1);
    local.service().route("GET", listPath, localservice::Answer::json(503, R"({"code":"DOWN"})"));
    local.run(view->load());
    settle();
    EXPECT_EQ(view->error(), text("ui.accountLoadFailed"));
    EXPECT_EQ(view->rows().size(), 1);
    EXPECT_EQ(cards(*view).size(), 1);
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("updates.retry")), nullptr);
    save(view.get(), QStringLiteral("settings-updates-reload-failed"));
}

} // namespace
} // namespace palvine
