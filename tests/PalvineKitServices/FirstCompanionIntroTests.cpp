#include "PalvineKit/Shared/NativeFirstCompanionIntro.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ServiceViewTest.h"
#include "tools/localservice/core/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

namespace palvine {
namespace {

using localservice::Answer;

// The page against the local service's catalogue (two pets and one person).
class FirstCompanionIntroTest : public test::ServiceViewTest {
protected:
    QStringList calls;

    void SetUp() override { ServiceViewTest::SetUp(); }

    void TearDown() override { ServiceViewTest::TearDown(); }

    std::unique_ptr<NativeFirstCompanionIntro> page()
    {
        auto view = std::make_unique<NativeFirstCompanionIntro>(
            client.get(),
            [this](std::optional<QString> id) { calls << QStringLiteral("meet ") + id.value_or(QStringLiteral("-")); },
            [this] { calls << QStringLiteral("create"); });
        show(view.get(), QSize(520, 900));
        return view;
    }
};

TEST_F(FirstCompanionIntroTest, OfficialCardsLeadToMeetingThem)
{
    auto view = page();
    ASSERT_TRUE(test::spinUntil([&] { return !view->officials().isEmpty(); }));
    settle();
    ASSERT_EQ(view->officials().size(), 3);
    auto* ren = find(view.get(), QStringLiteral("home.official.tpl_ren"));
    EXPECT_EQ(find<NativeText>(ren, QStringLiteral("home.official.title"))->text(), QStringLiteral("Meet Ren"));
    auto* shiba = find(view.get(), QStringLiteral("home.official.tpl_shiba"));
    EXPECT_EQ(find<NativeText>(shiba, QStringLiteral("home.official.title"))->text(), QStringLiteral("Go see Shiba"));
    save(view.get(), QStringLiteral("first-companion"));

    click(shiba);
    click(find(view.get(), QStringLiteral("home.freeAdopt")));
    click(find(view.get(), QStringLiteral("home.createCompanion")));
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("meet tpl_shiba"), QStringLiteral("meet -"), QStringLiteral("create")}));
}

TEST_F(FirstCompanionIntroTest, AFailedReadOffersARetry)
{
    local.service().route("GET", "/api/catalog", Answer::json(500, R"({"error": "down"})"));
    auto view = page();
    ASSERT_TRUE(test::spinUntil([&] { return view->failure().has_value(); }));
    settle();
    auto* failure = find<NativeInlineFailure>(view.get(), QStringLiteral("home.firstCompanion.failure"));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(view->officials().isEmpty());
    save(view.get(), QStringLiteral("first-companion-failed"));

    // The service is back: the general catalogue, and the persons' family when asked for it.
    const QDir fixtures(localservice::Fixtures::defaultFolder());
    QFile all(fixtures.filePath(QStringLiteral("companion/catalog.json")));
    QFile people(fixtures.filePath(QStringLiteral("companion/catalog-people.json")));
    ASSERT_TRUE(all.open(QIODevice::ReadOnly) && people.open(QIODevice::ReadOnly));
    local.service().route(
        "GET", QStringLiteral("/api/catalog"),
        [general = all.readAll(), persons = people.readAll()](const localservice::RecordedRequest& request) {
            const bool family = request.queryValue(QStringLiteral("family")).has_value();
            return Answer::json(200, family ? persons : general);
        });
    click(failure->retryButton());
    ASSERT_TRUE(test::spinUntil([&] { return !view->failure().has_value(); }));
    settle();
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("home.firstCompanion.failure")));
    EXPECT_TRUE(find(view.get(), QStringLiteral("home.official.tpl_ren")));
}

} // namespace
} // namespace palvine
