#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Shell/MacAuxiliaryWindows.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ViewHarness.h"

#include <QAbstractButton>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

struct Views : ViewHarness {
    using ViewHarness::click;
    using ViewHarness::save;
    using ViewHarness::SetUp;
    using ViewHarness::TearDown;
    void TestBody() override {}
};

} // namespace

class MacAuxiliaryWindowsTest : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        views.SetUp();
        serveStateRevisions(7);
        serveDetailAtCurrentRevision();
        service().route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.defaults = defaults.get();
        model = std::make_unique<MacAppModel>(options);
        windows = std::make_unique<MacAuxiliaryWindows>(*model, [this] { ++mainWindowsOpened; });
    }

    void TearDown() override
    {
        windows.reset();
        model.reset();
        views.TearDown();
        CompanionFixture::TearDown();
    }

    Views views;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<MacAppModel> model;
    std::unique_ptr<MacAuxiliaryWindows> windows;
    int mainWindowsOpened = 0;
};

TEST_F(MacAuxiliaryWindowsTest, SignedOutBothWindowsShowTheirEmptyStates)
{
    QWidget* focus = windows->open(QStringLiteral("focus"), QStringLiteral("pet_mochi"));
    QWidget* studio = windows->open(QStringLiteral("studio"), {});
    ASSERT_TRUE(focus && studio);
    EXPECT_NE(focus->findChild<QWidget*>(QStringLiteral("mac.focus.empty")), nullptr);
    EXPECT_NE(studio->findChild<QWidget*>(QStringLiteral("mac.studio.empty")), nullptr);
    EXPECT_GE(focus->minimumWidth(), 520);
    EXPECT_GE(studio->minimumHeight(), 640);
    EXPECT_EQ(windows->open(QStringLiteral("studio"), {}), studio) << "one studio window";
    EXPECT_EQ(windows->open(QStringLiteral("guides"), {}), nullptr);
    Views::save(focus, QStringLiteral("focus-window-empty"));
}

TEST_F(MacAuxiliaryWindowsTest, AFocusWindowIsTitledForItsCompanionAndLeadsToItsMemories)
{
    ASSERT_FALSE(run(model->restore()).error);
    const MacCompanion companion = model->companions().first();
    QWidget* window = windows->open(QStringLiteral("focus"), companion.id());
    EXPECT_EQ(window->windowTitle(), NativeCopy::text(QStringLiteral("r3.focus"), NativeCopy::locale()) +
                                         QStringLiteral(" \u00B7 ") + companion.value.name);
    EXPECT_EQ(windows->open(QStringLiteral("focus"), QStringLiteral("pet_other")) == window, false)
        << "one window per companion";
    auto* memories = window->findChild<QAbstractButton*>(QStringLiteral("mac.focus.memories"));
    ASSERT_NE(memories, nullptr);
    Views::click(memories);
    EXPECT_EQ(model->focusMemoriesRequest(), companion.id());
    EXPECT_EQ(mainWindowsOpened, 1);

    QWidget* studio = windows->open(QStringLiteral("studio"), {});
    EXPECT_NE(studio->findChild<QWidget*>(QStringLiteral("mac.studio.place")), nullptr);
    Views::save(studio, QStringLiteral("studio-window"));
    Views::save(window, QStringLiteral("focus-window"));
}
