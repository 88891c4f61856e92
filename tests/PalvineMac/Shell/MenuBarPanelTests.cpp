#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Shell/MenuBarCompanionRow.h"
#include "PalvineMac/Shell/MenuBarContent.h"
#include "PalvineMac/Shell/MenuBarPanel.h"
#include "PalvineMac/Shell/MenuBarRow.h"
#include "PalvineModels/Text/NativeCompanionDay.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ViewHarness.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTest>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

// The view harness's helpers, for a test whose fixture is the companion's.
struct Views : ViewHarness {
    using ViewHarness::click;
    using ViewHarness::find;
    using ViewHarness::save;
    using ViewHarness::SetUp;
    using ViewHarness::show;
    using ViewHarness::TearDown;
    void TestBody() override {}
};

ChatMessage message(const char* role, const char* content)
{
    ChatMessage value;
    value.role = QString::fromLatin1(role);
    value.content = QString::fromLatin1(content);
    return value;
}

QByteArray twoCompanions()
{
    QStringList pets;
    for (const char* id : {"pet_mochi", "pet_bean"})
        pets.append(QStringLiteral(R"({"id":"%1","name":"%1","personality":"calm","scene_id":"living_room",)"
                                   R"("state":{"affection":40,"streak_days":1,"touches_day":"","touches_today":0},)"
                                   R"("settings":{},"created_at":"2024-04-28T09:30:00Z","day_count":3,)"
                                   R"("resolved_kit":"dog"})")
                        .arg(QString::fromLatin1(id)));
    return QStringLiteral(R"({"pets":[%1]})").arg(pets.join(QLatin1Char(','))).toUtf8();
}

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

} // namespace

TEST(MenuBarRules, TheReplyPreviewFollowsTheTurnAndThenTheLastNonUserMessage)
{
    using Kind = MenuBarContent::Preview::Kind;
    const QList<ChatMessage> replied{message("assistant", "earlier"), message("user", "hi")};
    const QList<ChatMessage> onlyUser{message("user", "hi"), message("user", "again")};
    const QList<ChatMessage> otherCase{message("assistant", "old"), message("User", "shown")};
    const struct {
        bool sent;
        bool sending;
        const char* streaming;
        QList<ChatMessage> messages;
        MenuBarContent::Preview expected;
    } cases[] = {
        {false, true, "partial", replied, {}},
        {true, true, "", replied, {Kind::progress, {}}},
        {true, true, "partial", replied, {Kind::text, QStringLiteral("partial")}},
        {true, false, "", replied, {Kind::text, QStringLiteral("earlier")}},
        {true, false, "", onlyUser, {}},
        {true, false, "", {}, {}},
        {true, false, "", otherCase, {Kind::text, QStringLiteral("shown")}},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(
            MenuBarContent::preview(entry.sent, entry.sending, QString::fromLatin1(entry.streaming), entry.messages),
            entry.expected)
            << entry.sent << entry.sending << entry.streaming;
    }
}

TEST(MenuBarRules, PeopleAndMemorialsGetThePersonPictureAndThePanelStaysOnScreen)
{
    for (const char* kit : {"human", "human_memorial", "memorial", "human@2", "memorial@3"})
        EXPECT_TRUE(MenuBarContent::personKit(QString::fromLatin1(kit))) << kit;
    for (const char* kit : {"dog", "", "my_human"})
        EXPECT_FALSE(MenuBarContent::personKit(QString::fromLatin1(kit))) << kit;

    const QRect screen(0, 0, 1920, 1080);
    const QSize panel(320, 500);
    // A tray at the top right: under the icon, right edges aligned.
    EXPECT_EQ(MenuBarPanel::placement(QRect(1880, 0, 24, 24), panel, screen), QPoint(1584, 28));
    // A tray at the bottom: above the icon.
    EXPECT_EQ(MenuBarPanel::placement(QRect(1880, 1056, 24, 24), panel, screen), QPoint(1584, 552));
    // An icon at the left edge keeps the panel on screen.
    EXPECT_EQ(MenuBarPanel::placement(QRect(0, 0, 24, 24), panel, screen), QPoint(0, 28));
}

class MenuBarPanelTest : public CompanionFixture {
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
    }

    void TearDown() override
    {
        content.reset();
        model.reset();
        views.TearDown();
        CompanionFixture::TearDown();
    }

    MenuBarContent* makeContent()
    {
        MenuBarContent::Actions actions;
        actions.openMainWindow = [this] { ++opened; };
        actions.openSettings = [this] { ++settingsOpened; };
        actions.quit = [this] { ++quits; };
        content = std::make_unique<MenuBarContent>(*model, actions);
        Views::show(content.get());
        return content.get();
    }

    template <typename T = QWidget> T* find(const char* name)
    {
        return Views::find<T>(content.get(), QString::fromLatin1(name));
    }

    bool shown(const char* name) { return find(name)->isVisibleTo(content.get()); }

    Views views;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<MacAppModel> model;
    std::unique_ptr<MenuBarContent> content;
    int opened = 0;
    int settingsOpened = 0;
    int quits = 0;
};

TEST_F(MenuBarPanelTest, SignedOutThePanelShowsTheBrandAndOnlyItsActions)
{
    makeContent();
    EXPECT_EQ(find<QLabel>("menubar.title")->text(), QStringLiteral("Palvine"));
    EXPECT_EQ(find<QLabel>("menubar.status")->text(), text("shell.a_space_for_the_company_you_care_about"));
    EXPECT_FALSE(shown("menubar.clock"));
    EXPECT_FALSE(shown("menubar.quickSend"));
    EXPECT_FALSE(shown("menubar.switcher"));
    EXPECT_FALSE(find("menubar.sound")->isEnabled());
    for (const char* row : {"menubar.openMainWindow", "menubar.stopReply", "menubar.settings", "menubar.quit"})
        EXPECT_TRUE(find(row)->isEnabled()) << row;
    EXPECT_EQ(find<MenuBarRow>("menubar.openMainWindow")->hint(), QStringLiteral("Ctrl+1"));

    Views::click(find("menubar.openMainWindow"));
    Views::click(find("menubar.settings"));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(settingsOpened, 1);
    // Only the quit row binds its key.
    content->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return content->isActiveWindow(); }));
    QTest::keyClick(content->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    QTest::keyClick(content->windowHandle(), Qt::Key_1, Qt::ControlModifier);
    // A button's shortcut clicks it a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1; }));
    QTest::qWait(150);
    EXPECT_EQ(opened, 1);
    Views::save(content.get(), QStringLiteral("menubar-signed-out"));
}

TEST_F(MenuBarPanelTest, AQuickSendReachesTheServiceTrimmedAndShowsTheReply)
{
    ASSERT_FALSE(run(model->restore()).error);
    ASSERT_TRUE(model->detail());
    makeContent();
    const MacCompanion companion = model->companions().first();
    EXPECT_EQ(find<QLabel>("menubar.title")->text(), companion.value.name);
    EXPECT_EQ(find<QLabel>("menubar.status")->text(),
              NativeCompanionDay::text(companion.value.kitId(), companion.value.dayCount, NativeCopy::locale()));
    EXPECT_TRUE(shown("menubar.clock"));
    EXPECT_TRUE(find("menubar.sound")->isEnabled());
    EXPECT_FALSE(shown("menubar.switcher")) << "one companion needs no switcher";

    auto* line = find<QLineEdit>("menubar.say");
    auto* send = find("menubar.send");
    EXPECT_TRUE(line->placeholderText().contains(companion.value.name));
    line->setText(QStringLiteral(" \t\n "));
    EXPECT_FALSE(send->isEnabled());
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_FALSE(content->sent());
    EXPECT_FALSE(shown("menubar.reply") || shown("menubar.progress"));

    service().clearRequests();
    line->setText(QStringLiteral("   Hello there\n"));
    EXPECT_TRUE(send->isEnabled());
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(line->text().isEmpty());
    EXPECT_TRUE(content->sent());
    EXPECT_TRUE(model->sending());
    EXPECT_FALSE(line->isEnabled());
    EXPECT_TRUE(shown("menubar.progress") || shown("menubar.reply"));

    ASSERT_TRUE(spinUntil([&] { return !model->sending(); }));
    const auto turns = requestsTo(QStringLiteral("/turns"), "POST");
    ASSERT_EQ(turns.size(), 1);
    EXPECT_TRUE(turns.first().body.contains("\"Hello there\"")) << turns.first().body.toStdString();
    EXPECT_TRUE(shown("menubar.reply"));
    EXPECT_FALSE(shown("menubar.progress"));
    QString lastReply;
    for (const ChatMessage& entry : model->messages()) {
        if (entry.role != QLatin1String("user"))
            lastReply = entry.content;
    }
    EXPECT_EQ(find<QLabel>("menubar.replyText")->text(), lastReply);
    EXPECT_TRUE(line->isEnabled());
    Views::save(content.get(), QStringLiteral("menubar-quick-send"));
}

TEST_F(MenuBarPanelTest, TheSwitcherListsEveryCompanionAndOpensTheOneChosen)
{
    service().route("GET", QStringLiteral("/api/companions"), Answer::json(200, twoCompanions()));
    ASSERT_FALSE(run(model->restore()).error);
    ASSERT_EQ(model->companions().size(), 2);
    makeContent();
    ASSERT_TRUE(shown("menubar.switcher"));
    auto* mochi = find<MenuBarCompanionRow>("menubar.companion.pet_mochi");
    auto* bean = find<MenuBarCompanionRow>("menubar.companion.pet_bean");
    EXPECT_TRUE(mochi->selected());
    EXPECT_FALSE(bean->selected());
    Views::save(content.get(), QStringLiteral("menubar-switcher"));
    Views::click(mochi);
    EXPECT_TRUE(mochi->isChecked()) << "choosing the chosen companion keeps it selected";

    // The sound switch follows the model both ways.
    auto* sound = find<MenuBarRow>("menubar.sound");
    const bool before = model->soundEnabled();
    EXPECT_EQ(sound->isChecked(), before);
    Views::click(sound);
    EXPECT_EQ(model->soundEnabled(), !before);

    Views::click(bean);
    ASSERT_TRUE(spinUntil([&] { return model->selectedID() == QStringLiteral("pet_bean"); }));
    ASSERT_TRUE(spinUntil([&] {
        auto* row = content->findChild<MenuBarCompanionRow*>(QStringLiteral("menubar.companion.pet_bean"));
        return row && row->selected();
    }));
    EXPECT_EQ(find<QLabel>("menubar.title")->text(), QStringLiteral("pet_bean"));
}

TEST_F(MenuBarPanelTest, ThePanelOpensNextToTheIconAndClosesOnTheNextClick)
{
    MenuBarPanel panel(*model, {});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect icon(screen.right() - 100, screen.top(), 24, 24);
    panel.toggle(icon);
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.width(), MenuBarContent::panelWidth);
    EXPECT_EQ(panel.geometry().right(), icon.right()) << "right edges aligned under the icon";
    EXPECT_GT(panel.geometry().top(), icon.bottom());
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    panel.toggle(icon);
    EXPECT_FALSE(panel.isVisible());
}
