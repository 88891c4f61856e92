#include "PalvineKit/NativeToolPicker/NativeToolPicker.h"
#include "PalvineKit/Settings/NativeAccountAvatar.h"
#include "PalvineKit/Settings/NativeAccountDeletionView.h"
#include "PalvineKit/Settings/NativeAccountNotificationsView.h"
#include "PalvineKit/Settings/NativeAccountSession.h"
#include "PalvineKit/Settings/NativeAccountView.h"
#include "PalvineKit/Settings/NativeInviteView.h"
#include "PalvineKit/Settings/NativeSettingsToggleRow.h"
#include "PalvineKit/Settings/NativeSettingsVolumeRow.h"
#include "PalvineKit/Settings/NativeSharedLinksView.h"
#include "PalvineKit/Settings/NativeUpdatesEmailToggle.h"
#include "PalvineKit/Settings/NativeUpdatesView.h"
#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/NativeNavigationStack.h"
#include "PalvineKit/ViewKit/NativePopover.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Settings/MacSettingsTabs.h"
#include "PalvineMac/Settings/SettingsView.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Clock.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ViewHarness.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace palvine {
namespace {

// The local service with a signed-in client, run beside the view harness.
struct Service : test::CompanionFixture {
    void TestBody() override {}
    using CompanionFixture::client;
    using CompanionFixture::localState;
    using CompanionFixture::requestsTo;
    using CompanionFixture::run;
    using CompanionFixture::service;
    using CompanionFixture::sessionAnswer;
    using CompanionFixture::SetUp;
    using CompanionFixture::TearDown;
    using CompanionFixture::url;
};

// The settings window's content over a real model, the real XDG login item in a temporary home and
// user defaults in a temporary file.
class SettingsViewTest : public test::ViewHarness {
protected:
    Service local;
    QTemporaryDir home;
    test::ScopedEnvironment environment;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<MacAppModel> model;

    void SetUp() override
    {
        ViewHarness::SetUp();
        local.SetUp();
        environment.set("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        defaults = std::make_unique<UserDefaults>(home.filePath(QStringLiteral("defaults.json")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{local.url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = local.client.get();
        options.defaults = defaults.get();
        model = std::make_unique<MacAppModel>(options);
    }

    void TearDown() override
    {
        ViewHarness::TearDown();
        model.reset();
        local.TearDown();
    }

    SettingsView::Services services()
    {
        SettingsView::Services services;
        services.defaults = defaults.get();
        services.loginItem.emplace(QStringLiteral("app.palvine.Test"), QStringLiteral("Palvine"),
                                   QStringLiteral("/usr/bin/palvine"));
        return services;
    }

    std::unique_ptr<SettingsView> view(SettingsView::Services given, std::optional<QString> tab = std::nullopt)
    {
        auto made = std::make_unique<SettingsView>(*model, std::move(given), std::move(tab));
        show(made.get());
        return made;
    }

    void signIn()
    {
        local.service().route("GET", QStringLiteral("/api/auth/get-session"),
                              localservice::Answer::json(200, Service::sessionAnswer()));
        ASSERT_FALSE(local.run(model->restore()).error);
        ASSERT_TRUE(model->signedInAndSettled());
        settle();
    }

    static QStringList selectedTiles(SettingsView& settings)
    {
        QStringList names;
        for (auto* tile : settings.tabs()->findChildren<MacSettingsTab*>()) {
            if (tile->selected())
                names.append(tile->objectName());
        }
        return names;
    }
};

TEST_F(SettingsViewTest, EachTabShowsItsPageAndAnUnknownTabShowsGeneralWithNoTileSelected)
{
    const struct {
        std::optional<QString> tab;
        const char* page;
        QStringList selected;
    } cases[] = {
        {std::nullopt, "settings.page.general", {QStringLiteral("settings.tab.general")}},
        {QStringLiteral("sound"), "settings.page.sound", {QStringLiteral("settings.tab.sound")}},
        {QStringLiteral("account"), "settings.page.account.signedOut", {QStringLiteral("settings.tab.account")}},
        {QStringLiteral("voices"), "settings.page.voices.signedOut", {QStringLiteral("settings.tab.voices")}},
        {QStringLiteral("elsewhere"), "settings.page.general", {}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.page);
        auto settings = view(services(), entry.tab);
        EXPECT_EQ(settings->size(), QSize(640, 760));
        EXPECT_EQ(settings->stack()->top()->objectName(), QString::fromLatin1(entry.page));
        EXPECT_EQ(selectedTiles(*settings), entry.selected);
    }
}

TEST_F(SettingsViewTest, TheTabBarUsesTwoColumnsAtAccessibilitySizesAndClicksSelect)
{
    auto settings = view(services());
    auto* sound = find<MacSettingsTab>(settings.get(), QStringLiteral("settings.tab.sound"));
    auto* voices = find<MacSettingsTab>(settings.get(), QStringLiteral("settings.tab.voices"));
    EXPECT_EQ(sound->y(), voices->y());
    // Unselected tiles put the symbol on sand; the selected one on the card colour.
    EXPECT_TRUE(test::near(pixel(sound, sound->symbolSquareEdge()), NativeCreationStyle::sand(ColorScheme::light)));

    click(sound);
    EXPECT_EQ(settings->selectedTab(), QStringLiteral("sound"));
    EXPECT_EQ(settings->stack()->top()->objectName(), QStringLiteral("settings.page.sound"));
    EXPECT_TRUE(test::near(pixel(sound, sound->symbolSquareEdge()), NativeCreationStyle::card(ColorScheme::light)));

    ViewEnvironment::shared().setTypeSize(DynamicTypeSize::accessibility2);
    settle();
    EXPECT_EQ(settings->tabs()->columns(), 2);
    auto* general = find<MacSettingsTab>(settings.get(), QStringLiteral("settings.tab.general"));
    EXPECT_EQ(general->y(), sound->y());
    EXPECT_GT(voices->y(), sound->y());
}

TEST_F(SettingsViewTest, TheGeneralSwitchesAndPickerWriteTheirDefaults)
{
    ViewEnvironment::shared().followSettings(*defaults);
    auto settings = view(services());
    auto* appearance = find<NativeToolPicker>(settings.get(), QStringLiteral("settings.appearance"));
    EXPECT_EQ(appearance->trigger()->title(), QStringLiteral("System"));
    EXPECT_EQ(appearance->trigger()->accessibleName(), QStringLiteral("Appearance"));
    EXPECT_EQ(appearance->width(), 160);
    click(appearance->trigger());
    ASSERT_NE(appearance->popover(), nullptr);
    save(appearance->popover(), QStringLiteral("settings-appearance-list"));
    click(find<QWidget>(appearance->popover(), QStringLiteral("toolPicker.option.dark")));
    EXPECT_EQ(defaults->stringValue(SettingsView::appearanceKey), QStringLiteral("dark"));
    EXPECT_EQ(appearance->trigger()->title(), QStringLiteral("Dark"));
    EXPECT_EQ(ViewEnvironment::values(settings.get()).scheme, ColorScheme::dark);
    // Anything but "light" or "dark" follows the system.
    defaults->setString(SettingsView::appearanceKey, QStringLiteral("sepia"));
    EXPECT_EQ(ViewEnvironment::shared().appearance(), AppearanceSetting::system);

    auto* menuBar = find<NativeSettingsToggleRow>(settings.get(), SettingsView::menuBarVisibleKey);
    EXPECT_TRUE(menuBar->isOn());
    click(menuBar->toggle());
    EXPECT_EQ(defaults->boolValue(SettingsView::menuBarVisibleKey), false);
    defaults->setBool(SettingsView::menuBarVisibleKey, true);
    EXPECT_TRUE(menuBar->isOn()) << "a change made elsewhere shows";

    // The language row opens the language page; switching tabs drops it.
    click(find<QWidget>(settings.get(), QStringLiteral("settings.languageRow")));
    EXPECT_EQ(settings->stack()->top()->objectName(), QStringLiteral("settings.language"));
    settings->setSelectedTab(QStringLiteral("general"));
    EXPECT_EQ(settings->stack()->depth(), 2) << "the same tab and account keep the stack";
    settings->setSelectedTab(QStringLiteral("sound"));
    settings->setSelectedTab(QStringLiteral("general"));
    EXPECT_EQ(settings->stack()->depth(), 1);
}

TEST_F(SettingsViewTest, TheLoginSwitchShowsTheRealStatusAndAFailureOffersARetry)
{
    auto settings = view(services());
    auto* login = find<NativeSettingsToggleRow>(settings.get(), QStringLiteral("settings.loginItem"));
    EXPECT_FALSE(login->isOn());
    click(login->toggle());
    EXPECT_TRUE(login->isOn());
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("config/autostart/app.palvine.Test.desktop"))));
    EXPECT_FALSE(settings->loginItemError());
    click(login->toggle());
    EXPECT_FALSE(login->isOn());
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("config/autostart/app.palvine.Test.desktop"))));

    // A file where the autostart folder goes: the entry cannot be written.
    QFile blocker(home.filePath(QStringLiteral("config/autostart")));
    ASSERT_TRUE(QDir(home.filePath(QStringLiteral("config"))).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("config"))));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    click(login->toggle());
    settle();
    EXPECT_FALSE(login->isOn()) << "the switch shows the service's status, not the request";
    EXPECT_EQ(settings->loginItemError(),
              QStringLiteral("The startup setting could not be updated. Check System Settings."));
    auto* failure = find<QWidget>(settings.get(), QStringLiteral("settings.loginItemError"));
    EXPECT_TRUE(failure->isVisible());
    auto* inlineFailure = failure->findChild<NativeInlineFailure*>();
    ASSERT_NE(inlineFailure, nullptr);
    ASSERT_NE(inlineFailure->retryButton(), nullptr);
    save(settings.get(), QStringLiteral("settings-general-login-failure"));

    // The retry applies the state the switch shows: off, which succeeds.
    ASSERT_TRUE(blocker.remove());
    click(inlineFailure->retryButton());
    settle();
    EXPECT_FALSE(settings->loginItemError());
    EXPECT_FALSE(failure->isVisible());
    EXPECT_FALSE(login->isOn());
}

TEST_F(SettingsViewTest, TheMediaClearRunsOnceAndKeepsTheButtonDisabledUntilItEnds)
{
    auto runs = std::make_shared<int>(0);
    auto release = std::make_shared<bool>(false);
    SettingsView::Services given = services();
    given.clearMediaCache = [runs, release]() -> QCoro::Task<void> {
        ++*runs;
        while (!*release)
            co_await Clock::shared()->sleep(std::chrono::milliseconds(5));
    };
    auto settings = view(std::move(given));
    auto* clear = find<NativeButton>(settings.get(), QStringLiteral("settings.clear"));
    EXPECT_TRUE(clear->isEnabled());
    click(clear);
    click(clear);
    EXPECT_EQ(*runs, 1);
    EXPECT_TRUE(settings->clearing());
    EXPECT_FALSE(clear->isEnabled());
    *release = true;
    EXPECT_TRUE(test::spinUntil([&] { return !settings->clearing(); }));
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(*runs, 1);
}

TEST_F(SettingsViewTest, TheSoundPageEditsTheModelAndTheQuietRules)
{
    auto settings = view(services(), QStringLiteral("sound"));
    auto* voice = find<NativeSettingsToggleRow>(settings.get(), QStringLiteral("soundEnabled"));
    EXPECT_TRUE(voice->isOn());
    click(voice->toggle());
    EXPECT_FALSE(model->soundEnabled());
    EXPECT_EQ(defaults->boolValue(QStringLiteral("soundEnabled")), false);

    auto* volume = find<NativeSettingsVolumeRow>(settings.get(), QStringLiteral("backgroundVolume"));
    EXPECT_EQ(volume->percentText()->text(), QStringLiteral("30%"));
    volume->slider()->setValue(500);
    EXPECT_DOUBLE_EQ(model->backgroundVolume(), 0.5);
    model->setVoiceVolume(0.4);
    EXPECT_EQ(find<NativeSettingsVolumeRow>(settings.get(), QStringLiteral("voiceVolume"))->percentText()->text(),
              QStringLiteral("40%"));

    const struct {
        const char* key;
        bool initially;
    } quiet[] = {{"holdToTalk.systemWide", false},
                 {"desktop.goodnightEnabled", true},
                 {"desktop.calendarEnabled", false},
                 {"desktop.sharingQuiet", false}};
    for (const auto& entry : quiet) {
        SCOPED_TRACE(entry.key);
        auto* row = find<NativeSettingsToggleRow>(settings.get(), QString::fromLatin1(entry.key));
        EXPECT_EQ(row->isOn(), entry.initially);
        click(row->toggle());
        EXPECT_EQ(defaults->boolValue(QString::fromLatin1(entry.key)), !entry.initially);
    }
}

TEST_F(SettingsViewTest, ARefusedFocusReminderStaysOffWithANoticeAndALaterAcceptanceClearsIt)
{
    auto accept = std::make_shared<bool>(false);
    SettingsView::Services given = services();
    given.setFocusReminder = [accept](bool on) -> QCoro::Task<bool> { co_return !on || *accept; };
    auto settings = view(std::move(given), QStringLiteral("sound"));
    auto* focus = find<NativeSettingsToggleRow>(settings.get(), SettingsView::focusReminderKey);
    auto* notice = find<QWidget>(settings.get(), QStringLiteral("settings.reminderError"));
    EXPECT_FALSE(notice->isVisible());

    click(focus->toggle());
    EXPECT_TRUE(test::spinUntil([&] { return settings->reminderError().has_value(); }));
    EXPECT_FALSE(focus->isOn());
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->findChild<NativeInlineFailure*>()->retryButton(), nullptr);
    save(settings.get(), QStringLiteral("settings-sound-reminder-refused"));

    *accept = true;
    click(focus->toggle());
    EXPECT_TRUE(test::spinUntil([&] { return focus->isOn(); }));
    EXPECT_FALSE(settings->reminderError());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(defaults->boolValue(SettingsView::focusReminderKey), true);

    *accept = false; // turning off never asks
    click(focus->toggle());
    EXPECT_TRUE(test::spinUntil([&] { return !focus->isOn(); }));
    EXPECT_FALSE(settings->reminderError());
}

TEST_F(SettingsViewTest, SigningOutResetsTheAccountStackToTheSignedOutState)
{
    signIn();
    auto settings = view(services(), QStringLiteral("account"));
    EXPECT_EQ(settings->stackIdentity(), QStringLiteral("accountuser_ada"));
    EXPECT_EQ(settings->stack()->top()->objectName(), QStringLiteral("settings.page.account"));
    auto* name = find<NativeText>(settings.get(), QStringLiteral("account.name"));
    EXPECT_TRUE(test::spinUntil([&] { return name->text() == QStringLiteral("Ada Park"); }));
    EXPECT_EQ(find<NativeText>(settings.get(), QStringLiteral("account.email"))->text(),
              QStringLiteral("ada@example.com"));
    save(settings.get(), QStringLiteral("settings-account"));

    // Editing the name shows the save bar until the saved name matches.
    click(find<QWidget>(settings.get(), QStringLiteral("account.editProfile")));
    auto* field = find<NativeTextInput>(settings.get(), QStringLiteral("account.nameField"));
    ASSERT_TRUE(field->isVisible());
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("Ada Lovelace"));
    auto* saveButton = find<NativeButton>(settings.get(), QStringLiteral("account.save"));
    EXPECT_TRUE(saveButton->isVisible());
    save(settings.get(), QStringLiteral("settings-account-editing"));
    click(saveButton);
    EXPECT_TRUE(test::spinUntil([&] { return name->text() == QStringLiteral("Ada Lovelace"); }));
    EXPECT_FALSE(saveButton->isVisible());

    settings->stack()->push(new QWidget);
    settings->stack()->pop();
    click(find<QWidget>(settings.get(), QStringLiteral("account.signOut"))->findChild<QAbstractButton*>());
    EXPECT_TRUE(test::spinUntil([&] { return !model->authenticated(); }));
    settle();
    EXPECT_EQ(settings->stackIdentity(), QStringLiteral("accountsigned-out"));
    EXPECT_EQ(settings->stack()->depth(), 1);
    EXPECT_EQ(settings->stack()->top()->objectName(), QStringLiteral("settings.page.account.signedOut"));
}

TEST_F(SettingsViewTest, SignedInTheSoundPageOpensTheNotificationPreferences)
{
    auto signedOut = view(services(), QStringLiteral("sound"));
    EXPECT_EQ(signedOut->findChild<QWidget*>(QStringLiteral("settings.notificationsRow")), nullptr);
    signedOut.reset();

    signIn();
    for (const char* personalTeam : {"YES", "NO"}) {
        SCOPED_TRACE(personalTeam);
        test::ScopedEnvironment build;
        build.set("PalvinePersonalTeam", personalTeam);
        auto settings = view(services(), QStringLiteral("sound"));
        click(find<QWidget>(settings.get(), QStringLiteral("settings.notificationsRow")));
        settle();
        QWidget* top = settings->stack()->top();
        EXPECT_EQ(top->objectName(), QStringLiteral("settings.page.notifications"));
        auto* pushSwitch = top->findChild<NativeToggle*>(QStringLiteral("notifications.switch"));
        if (QByteArray(personalTeam) == "YES") {
            EXPECT_NE(top->findChild<QWidget*>(QStringLiteral("notifications.unavailable")), nullptr);
            EXPECT_EQ(pushSwitch, nullptr);
            continue;
        }
        ASSERT_NE(pushSwitch, nullptr);
        // This desktop receives no push: turning it on leaves it off and says why.
        click(pushSwitch);
        auto* failure = find<QWidget>(top, QStringLiteral("notifications.failure"));
        EXPECT_TRUE(test::spinUntil([&] { return failure->isVisible(); }));
        EXPECT_FALSE(pushSwitch->isChecked());
        save(settings.get(), QStringLiteral("settings-notifications"));
    }
}

TEST_F(SettingsViewTest, TheAccountPageSavesTheExportAndDeletesTheAccountAfterItsWord)
{
    signIn();
    std::optional<QString> target;
    SettingsView::Services given = services();
    given.saveLocation = [&target](const QString& suggested) {
        EXPECT_EQ(suggested, QStringLiteral("palvine-export.json"));
        return target;
    };
    auto settings = view(std::move(given), QStringLiteral("account"));
    auto* page = find<NativeAccountView>(settings.get(), QStringLiteral("settings.page.account"));
    ASSERT_TRUE(test::spinUntil([&] { return !page->session().value().isNull(); }));

    // Without a picture the avatar shows the initials; once there is one it is fetched and shown.
    auto* avatar = find<NativeAccountAvatar>(page, QStringLiteral("account.avatar"));
    EXPECT_EQ(avatar->initials(), QStringLiteral("AP"));
    EXPECT_TRUE(avatar->image().isNull());
    const int fetched = int(local.requestsTo(QStringLiteral("/api/native/v1/account/avatar")).size());
    EXPECT_EQ(fetched, 0) << "no picture, no request";
    test::run(page->session().setAvatar(QByteArray("picture bytes")));
    EXPECT_TRUE(test::spinUntil([&] { return !avatar->image().isNull(); }));
    save(settings.get(), QStringLiteral("settings-account-picture"));

    // The update e-mails switch shows what the service confirmed.
    auto* updates = find<NativeUpdatesEmailToggle>(page, QStringLiteral("account.updatesEmail"));
    ASSERT_TRUE(test::spinUntil([&] { return updates->row()->isEnabled(); }));
    EXPECT_FALSE(updates->row()->isOn());
    click(updates->row()->toggle());
    EXPECT_FALSE(updates->row()->isOn()) << "nothing changes before the service answers";
    EXPECT_TRUE(test::spinUntil([&] { return updates->row()->isOn(); }));

    // A cancelled save writes nothing and keeps no bytes; a chosen file gets the answer unchanged.
    click(find<QWidget>(page, QStringLiteral("account.export")));
    ASSERT_TRUE(test::spinUntil([&] { return !page->session().busy(); }));
    EXPECT_FALSE(page->session().exported());
    target = home.filePath(QStringLiteral("saved-export.json"));
    click(find<QWidget>(page, QStringLiteral("account.export")));
    ASSERT_TRUE(test::spinUntil([&] { return QFile::exists(*target); }));
    QFile saved(*target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QJsonDocument::fromJson(saved.readAll()).isObject());
    EXPECT_FALSE(page->session().exported());

    click(find<QWidget>(page, QStringLiteral("account.delete"))->findChild<QAbstractButton*>());
    ASSERT_NE(page->deletionSheet(), nullptr);
    auto* deletion = find<NativeAccountDeletionView>(settings.get(), QStringLiteral("account.deletion"));
    EXPECT_FALSE(deletion->deleteButton()->isEnabled());
    const QString word = NativeCopy::text(QStringLiteral("account.delete.confirm_word"), NativeCopy::locale());
    const struct {
        QString typed;
        bool enabled;
    } words[] = {{word.toLower(), false}, {QStringLiteral(" ") + word + QStringLiteral(" "), true}};
    for (const auto& entry : words) {
        deletion->wordField()->lineEdit()->clear();
        QTest::keyClicks(deletion->wordField()->lineEdit(), entry.typed);
        EXPECT_EQ(deletion->deleteButton()->isEnabled(), entry.enabled) << entry.typed.toStdString();
    }
    save(settings.get(), QStringLiteral("settings-account-deletion"));
    click(deletion->deleteButton());
    EXPECT_TRUE(test::spinUntil([&] { return !model->authenticated(); })) << "a deleted account signs out";
    settle();
    EXPECT_EQ(settings->stack()->top()->objectName(), QStringLiteral("settings.page.account.signedOut"));
}

TEST_F(SettingsViewTest, SharedLinksCanBeCopiedAgainOrRevokedAfterAConfirmation)
{
    signIn();
    auto settings = view(services(), QStringLiteral("account"));
    click(find<QWidget>(settings.get(), QStringLiteral("account.sharedLinks")));
    auto* links = qobject_cast<NativeSharedLinksView*>(settings->stack()->top());
    ASSERT_NE(links, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return links->loaded() && !links->busy(); }));
    test::settle();
    ASSERT_EQ(links->links().size(), 2);
    // Only an https address is offered again.
    auto* mochi = find<QWidget>(links, QStringLiteral("sharedLinks.link.mochi-a1"));
    auto* biscuit = find<QWidget>(links, QStringLiteral("sharedLinks.link.biscuit_b2"));
    EXPECT_NE(mochi->findChild<QWidget*>(QStringLiteral("sharedLinks.share")), nullptr);
    EXPECT_EQ(biscuit->findChild<QWidget*>(QStringLiteral("sharedLinks.share")), nullptr);
    click(mochi->findChild<QWidget*>(QStringLiteral("sharedLinks.share")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://palvine.example/s/mochi-a1"));
    save(settings.get(), QStringLiteral("settings-shared-links"));

    // Cancelling the confirmation sends nothing; confirming removes the card without a reload.
    click(biscuit->findChild<QWidget*>(QStringLiteral("sharedLinks.revoke")));
    ASSERT_NE(links->confirmation(), nullptr);
    click(find<QWidget>(settings.get(), QStringLiteral("sharedLinks.cancelRevoke")));
    test::settle();
    EXPECT_TRUE(local.requestsTo(QStringLiteral("/api/shares/biscuit_b2"), "DELETE").isEmpty());
    click(find<QWidget>(links, QStringLiteral("sharedLinks.link.biscuit_b2"))
              ->findChild<QWidget*>(QStringLiteral("sharedLinks.revoke")));
    click(find<QWidget>(settings.get(), QStringLiteral("sharedLinks.confirmRevoke")));
    ASSERT_TRUE(test::spinUntil([&] { return links->links().size() == 1 && !links->busy(); }));
    EXPECT_EQ(local.requestsTo(QStringLiteral("/api/shares/mine"), "GET").size(), 1);

    local.service().route("DELETE", QStringLiteral("/api/shares/{id}"),
                          localservice::Answer::json(500, R"({"code":"BROKEN"})"));
    test::run(links->revoke(QStringLiteral("mochi-a1")));
    EXPECT_EQ(links->error(), NativeCopy::text(QStringLiteral("ui.accountActionFailed"), NativeCopy::locale()));
    EXPECT_EQ(links->links().size(), 1) << "a failed revocation keeps the card";
    test::run(links->revoke(QStringLiteral("not a slug")));
    EXPECT_EQ(links->links().size(), 1);
}

TEST_F(SettingsViewTest, TheAccountPageOpensTheProductUpdatesWhoseTryReachesTheWindow)
{
    signIn();
    auto settings = view(services(), QStringLiteral("account"));
    click(find<QWidget>(settings.get(), QStringLiteral("account.updates")));
    auto* updates = qobject_cast<NativeUpdatesView*>(settings->stack()->top());
    ASSERT_NE(updates, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return updates->loaded() && !updates->busy(); }));
    test::settle();
    click(find<QWidget>(updates, QStringLiteral("updates.try")));
    ASSERT_TRUE(test::spinUntil([&] { return model->requests().updateTarget().has_value(); }));
    EXPECT_EQ((*model->requests().updateTarget())[QStringLiteral("type")].string(), QStringLiteral("create"));
    EXPECT_TRUE(test::spinUntil([&] { return !updates->busy(); }));
    EXPECT_EQ(updates->error(), std::nullopt);
}

TEST_F(SettingsViewTest, ServiceNotificationsOpenTheirTargetAndLeaveTheListWhenRead)
{
    signIn();
    QList<JSONValue> opened;
    bool opens = true;
    NativeAccountNotificationsView page(local.client.get(), [&](const JSONValue& target) {
        opened.append(target);
        return opens;
    });
    show(&page, {640, 760});
    ASSERT_TRUE(test::spinUntil([&] { return page.loaded() && !page.busy(); }));
    EXPECT_TRUE(page.supported());
    ASSERT_EQ(page.rows().size(), 5);
    const auto lists = local.requestsTo(QStringLiteral("/api/native/v1/account/notifications"), "GET");
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists[0].queryValue(QStringLiteral("locale")), QStringLiteral("en"));
    test::settle();
    save(&page, QStringLiteral("settings-service-notifications"));

    page.openTarget(page.rows().first());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_FALSE(page.error());
    opens = false;
    page.openTarget(page.rows().first());
    EXPECT_EQ(page.error(), NativeCopy::text(QStringLiteral("e1.tryUnavailable"), NativeCopy::locale()));

    test::run(page.markRead(page.rows().first()));
    EXPECT_EQ(page.rows().size(), 4);
    EXPECT_FALSE(page.error()) << "a successful request clears the failure";
    EXPECT_EQ(local.requestsTo(QStringLiteral("/api/notifications/ntf_5/read"), "POST").size(), 1);

    // A read path other than the service's own form sends nothing.
    for (const char* path : {"/api/notifications/x/read/../../account", "api/notifications/x/read",
                             "/api/notifications//read", "https://elsewhere/api/notifications/x/read"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(NativeAccountNotificationsView::isReadPath(QString::fromLatin1(path)));
    }
    EXPECT_TRUE(NativeAccountNotificationsView::isReadPath(QStringLiteral("/api/notifications/ntf_9-a/read")));

    // Rows without an id go one at a time.
    local.service().route(
        "GET", QStringLiteral("/api/native/v1/account/notifications"),
        localservice::Answer::json(200, R"({"notifications":[{"body":"a","read_path":"/api/notifications/a/read"},)"
                                        R"({"body":"b","read_path":"/api/notifications/b/read"}]})"));
    test::run(page.load());
    ASSERT_EQ(page.rows().size(), 2);
    test::run(page.markRead(page.rows().first()));
    ASSERT_EQ(page.rows().size(), 1);
    EXPECT_EQ(page.rows().first()[QStringLiteral("body")].string(), QStringLiteral("b"));
}

TEST_F(SettingsViewTest, TheInvitePageLaysOutTheServicesDocument)
{
    EXPECT_EQ(NativeInviteView::count(JSONValue(12.9)), 12);
    EXPECT_EQ(NativeInviteView::count(JSONValue(-3.5)), -3);
    EXPECT_EQ(NativeInviteView::count(JSONValue(QStringLiteral("7"))), 0);
    EXPECT_EQ(NativeInviteView::count(JSONValue(1e300)), 0);

    signIn();
    auto settings = view(services(), QStringLiteral("account"));
    click(find<QWidget>(settings.get(), QStringLiteral("account.invite")));
    auto* invite = qobject_cast<NativeInviteView*>(settings->stack()->top());
    ASSERT_NE(invite, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return !invite->value().isNull() && !invite->busy(); }));
    test::settle();
    const auto requests = local.requestsTo(QStringLiteral("/api/native/v1/account/invite"), "GET");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].queryValue(QStringLiteral("locale")), QStringLiteral("en"));
    EXPECT_EQ(find<NativeText>(invite, QStringLiteral("invite.held"))->text(),
              QStringLiteral("Held · ") + QLocale::system().toString(qint64(1234)));
    click(find<QWidget>(invite, QStringLiteral("invite.share")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://palvine.example/i/ada-7Q2"));
    save(settings.get(), QStringLiteral("settings-invite"));

    // A failed reload keeps the document under the notice.
    local.service().route("GET", QStringLiteral("/api/native/v1/account/invite"),
                          localservice::Answer::json(500, R"({"code":"DOWN"})"));
    test::run(invite->load());
    EXPECT_TRUE(invite->error().has_value());
    EXPECT_FALSE(invite->value().isNull());
}

TEST_F(SettingsViewTest, TheFooterNamesTheVersionAndOffersOnlyTheLinksItCanOpen)
{
    EXPECT_EQ(SettingsView::versionText(QStringLiteral("1.4.2")), QStringLiteral("Palvine · 1.4.2"));
    EXPECT_EQ(SettingsView::versionText(std::nullopt), QStringLiteral("Palvine · —"));

    QStringList opened;
    SettingsView::Services given = services();
    given.openLegal = [&opened](const QString& kind) { opened.append(kind); };
    auto settings = view(std::move(given));
    click(find<QWidget>(settings.get(), QStringLiteral("creation.privacy")));
    click(find<QWidget>(settings.get(), QStringLiteral("creation.terms")));
    EXPECT_EQ(opened, (QStringList{QStringLiteral("privacy"), QStringLiteral("terms")}));
    EXPECT_EQ(settings->findChild<QWidget*>(QStringLiteral("creation.help")), nullptr);
}

TEST_F(SettingsViewTest, ScreenshotsOfEveryTab)
{
    signIn();
    for (const char* tab : {"general", "sound", "account", "voices"}) {
        auto settings = view(services(), QString::fromLatin1(tab));
        save(settings.get(), QStringLiteral("settings-") + QString::fromLatin1(tab));
    }
}

} // namespace
} // namespace palvine
