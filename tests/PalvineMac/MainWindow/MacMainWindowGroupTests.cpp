#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacMainWindowGroup.h"
#include "PalvineMac/Shell/AppConfiguration.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace palvine::test {
namespace {

// The session answer of a user who has confirmed their age but not yet given the AI-data consent.
QByteArray sessionWithoutConsent()
{
    const QJsonObject user{{"id", "user_ada"},
                           {"email", "ada@example.com"},
                           {"name", "Ada Park"},
                           {"age_confirmed_at", "2024-04-28T09:00:00Z"}};
    return QJsonDocument(QJsonObject{{"session", QJsonObject{{"id", "ses_1"}}}, {"user", user}})
        .toJson(QJsonDocument::Compact);
}

class MacMainWindowGroupTest : public CompanionFixture {};

TEST_F(MacMainWindowGroupTest, ConsentGivenAfterSignInLoadsTheCompanions)
{
    service().route("GET", QStringLiteral("/api/auth/get-session"),
                    localservice::Answer::json(200, sessionWithoutConsent()));
    UserDefaults defaults(localState.filePath(QStringLiteral("defaults.json")));
    MacAppModel::Options options;
    options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
    options.client = client.get();
    options.defaults = &defaults;
    MacAppModel model(options);
    MacMainWindowGroup group(model);
    group.follow(*auth);

    ASSERT_FALSE(run(auth->restore()).error);
    settle(300);
    EXPECT_TRUE(model.authenticated());
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/companions"), "GET").isEmpty()) << "no companions before consent";

    // The consent arrives as a changed user of the same account.
    service().route("GET", QStringLiteral("/api/auth/get-session"), localservice::Answer::json(200, sessionAnswer()));
    ASSERT_FALSE(run(auth->restore()).error);
    EXPECT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/api/companions"), "GET").isEmpty(); }))
        << "the admitted user's companions load";
    // The room that opens holds a script engine: the test ends once the opening is over, not within it.
    EXPECT_TRUE(spinUntil([&] { return model.selectedID() && !model.messages().isEmpty(); }));
    settle(200);
}

} // namespace
} // namespace palvine::test
