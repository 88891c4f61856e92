#include "PalvineKit/Settings/NativeUpdatesEmailSession.h"
#include "PalvineKit/Settings/NativeUpdatesEmailToggle.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeSkeleton.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ViewHarness.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace palvine {
namespace {

// The local service with a signed-in client, run beside the view harness.
struct Service : test::CompanionFixture {
    void TestBody() override {}
    using CompanionFixture::client;
    using CompanionFixture::requestsTo;
    using CompanionFixture::service;
    using CompanionFixture::SetUp;
    using CompanionFixture::TearDown;
};

const QString emailPath = QStringLiteral("/api/updates/email");

class UpdatesEmailCardTest : public test::ViewHarness {
protected:
    Service local;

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
};

TEST_F(UpdatesEmailCardTest, TheCardShowsOnlyWhatTheServiceConfirmedAndRetriesAFailedRead)
{
    local.service().route("GET", emailPath, localservice::Answer::json(200, R"({"subscribed":"yes"})"));
    NativeUpdatesEmailToggle card(local.client.get(), false);
    show(&card, {480, 320});
    ASSERT_EQ(card.row(), nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return !card.session().busy() && card.session().error(); }));
    settle();
    EXPECT_EQ(card.session().error(), NativeCopy::text(QStringLiteral("ui.accountLoadFailed"), NativeCopy::locale()));
    EXPECT_FALSE(card.toggle()->isChecked());
    EXPECT_FALSE(card.toggle()->isEnabled());
    EXPECT_FALSE(card.loading()->isVisible());
    ASSERT_TRUE(card.retry()->isVisible());
    save(&card, QStringLiteral("settings-updates-email-card-failed"));

    local.service().route("GET", emailPath, localservice::Answer::json(200, R"({"subscribed":false,"other":1})"));
    click(card.retry());
    ASSERT_TRUE(test::spinUntil([&] { return card.toggle()->isEnabled(); }));
    EXPECT_EQ(local.requestsTo(emailPath, "GET").size(), 2);
    EXPECT_FALSE(card.retry()->isVisible());

    // Flipping asks the service and shows the new value only once it is confirmed.
    click(card.toggle());
    EXPECT_FALSE(card.toggle()->isChecked());
    EXPECT_FALSE(card.toggle()->isEnabled());
    EXPECT_TRUE(card.loading()->isVisible()) << "the placeholder shows while a change runs";
    ASSERT_TRUE(test::spinUntil([&] { return card.toggle()->isChecked() && !card.session().busy(); }));
    const auto changes = local.requestsTo(emailPath, "PATCH");
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(changes[0].body).object(),
              (QJsonObject{{"subscribed", true}, {"source", "settings"}}));
    EXPECT_TRUE(changes[0].query.isEmpty());
    settle();
    save(&card, QStringLiteral("settings-updates-email-card"));

    local.service().route("PATCH", emailPath, localservice::Answer::json(500, R"({"code":"BROKEN"})"));
    click(card.toggle());
    ASSERT_TRUE(test::spinUntil([&] { return !card.session().busy(); }));
    EXPECT_TRUE(card.toggle()->isChecked()) << "a failed change keeps the confirmed value";
    EXPECT_TRUE(card.toggle()->isEnabled());
    EXPECT_EQ(card.session().error(), NativeCopy::text(QStringLiteral("ui.accountActionFailed"), NativeCopy::locale()));
}

} // namespace
} // namespace palvine
