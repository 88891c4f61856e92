#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacMainWindowGroup.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineMac/Shell/PalvineMacApp.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"

#include <QApplication>
#include <QSignalSpy>
#include <QUuid>
#include <gtest/gtest.h>

namespace palvine {
namespace {

AuthUser admitted(const QString& id)
{
    AuthUser user;
    user.id = id;
    user.email = id + QStringLiteral("@example.com");
    user.ageConfirmedAt = QStringLiteral("2024-04-28T09:00:00Z");
    user.aiDataConsentAt = QStringLiteral("2026-11-02T10:00:00Z");
    user.aiDataConsentVersion = AuthUser::currentAIDataConsentVersion;
    return user;
}

// The shell with services that never reach a service: intents need none.
class LifeIntentsTest : public testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        AppConfiguration configuration{QUrl(QStringLiteral("https://api.palvine.test/")), QStringLiteral("test"), {}};
        app = std::make_unique<PalvineMacApp>(std::make_unique<MacSessionServices>(
            configuration, std::make_shared<SystemCredentialStore>(QStringLiteral("palvine-intents-test-") +
                                                                   QUuid::createUuid().toString(QUuid::Id128))));
        // What an earlier test of this process queued is not this test's.
        app->services().auth().setUser(admitted(QStringLiteral("user_before")));
        link().takePending();
        app->services().auth().setUser(std::nullopt);
    }

    LifeIntentInboxLink& link() { return app->services().windowGroup().model().lifeIntents(); }

    std::unique_ptr<PalvineMacApp> app;
};

TEST_F(LifeIntentsTest, IntentsFromTheDesktopEntryReachTheInboxOfWhoeverSignsIn)
{
    QSignalSpy waiting(&link(), &LifeIntentInboxLink::intentsWaiting);
    app->launch({QStringLiteral("palvine"), QStringLiteral("--ask-companion=Bring an umbrella?")});
    EXPECT_TRUE(link().takePending().isEmpty()) << "nobody is signed in yet";
    EXPECT_EQ(waiting.size(), 0);

    app->services().auth().setUser(admitted(QStringLiteral("user_ada")));
    EXPECT_EQ(waiting.size(), 1);
    app->handOver({QStringLiteral("palvine"), QStringLiteral("--log-mood=great")});
    EXPECT_EQ(waiting.size(), 2);

    const QList<LifeIntentRequest> pending = link().takePending();
    ASSERT_EQ(pending.size(), 2);
    EXPECT_EQ(pending[0], (LifeIntentRequest{LifeIntentRequest::Kind::askCompanion,
                                             QStringLiteral("Bring an umbrella?"), IntentMood::neutral}));
    EXPECT_EQ(pending[1].kind, LifeIntentRequest::Kind::logMood);
    EXPECT_EQ(pending[1].mood, IntentMood::great);
    EXPECT_TRUE(link().takePending().isEmpty()) << "each intent is handed over once";

    // An unknown mood is no intent; a full inbox refuses the next one and the application goes on.
    app->handOver({QStringLiteral("palvine"), QStringLiteral("--log-mood=Great")});
    EXPECT_TRUE(link().takePending().isEmpty());
    for (int i = 0; i < 33; ++i)
        app->handOver({QStringLiteral("palvine"), QStringLiteral("--ask-companion=%1").arg(i)});
    const QList<LifeIntentRequest> full = link().takePending();
    ASSERT_EQ(full.size(), 32);
    EXPECT_EQ(full.last().text, std::optional<QString>(QStringLiteral("31")));
    EXPECT_EQ(app->mainWindows().size(), 1);
}

} // namespace
} // namespace palvine
