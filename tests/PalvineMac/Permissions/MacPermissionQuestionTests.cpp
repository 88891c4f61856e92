#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineMac/Permissions/MacPermissionQuestion.h"
#include "Platform/Notifications/DesktopNotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ViewHarness.h"

#include <QApplication>
#include <QTemporaryDir>

namespace palvine::test {
namespace {

class MacPermissionQuestionTest : public ViewHarness {
protected:
    // The question on screen, once it shows.
    static MacPermissionQuestion* shownQuestion()
    {
        MacPermissionQuestion* found = nullptr;
        spinUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* question = qobject_cast<MacPermissionQuestion*>(widget); question && question->isVisible())
                    found = question;
            }
            return found != nullptr;
        });
        return found;
    }
};

TEST_F(MacPermissionQuestionTest, TheNotificationCentreAsksItAndOnlyAllowGrants)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
    DesktopNotificationCenter center(defaults);
    center.setPermissionPrompt(MacPermissionQuestion::notificationsPrompt());

    auto asked = startDriving(center.requestAuthorization());
    MacPermissionQuestion* question = shownQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(find<NativeButton>(question, QStringLiteral("mac.permission.allow"))->text(), QStringLiteral("Allow"));
    save(question, QStringLiteral("permission-question"));
    click(question->allowButton());
    ASSERT_TRUE(spinUntil([&] { return asked->finished; }));
    EXPECT_EQ(asked->value, std::optional<bool>(true));
    EXPECT_EQ(center.authorizationStatus(), NotificationAuthorization::authorized);

    // Refusing, or closing the window, answers no.
    for (const bool byButton : {true, false}) {
        auto answer = startDriving(MacPermissionQuestion::ask(QStringLiteral("May it?"), QStringLiteral("Detail")));
        MacPermissionQuestion* again = shownQuestion();
        ASSERT_NE(again, nullptr);
        if (byButton)
            click(again->refuseButton());
        else
            again->close();
        ASSERT_TRUE(spinUntil([&] { return answer->finished; }));
        EXPECT_EQ(answer->value, std::optional<bool>(false));
    }
}

} // namespace
} // namespace palvine::test
