#include "PalvineMac/Settings/MacSettingsPages.h"

#include "PalvineKit/NativeToolPicker/NativeToolPicker.h"
#include "PalvineKit/Settings/NativeAccountView.h"
#include "PalvineKit/Settings/NativeLanguageView.h"
#include "PalvineKit/Settings/NativeNotificationPreferences.h"
#include "PalvineKit/Settings/NativeSettingsGroup.h"
#include "PalvineKit/Settings/NativeSettingsToggleRow.h"
#include "PalvineKit/Settings/NativeSettingsVolumeRow.h"
#include "PalvineKit/ViewKit/NativeBadges.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeNavigationStack.h"
#include "PalvineKit/ViewKit/NativePageTemplates.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/Settings/SettingsView.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/UserDefaults.h"

#include <QPointer>
#include <QVBoxLayout>

namespace palvine {

namespace {

QString text(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

NativeSettingsPage* page(const char* name, const char* headingKey)
{
    auto* page = new NativeSettingsPage;
    page->setObjectName(QString::fromLatin1(name));
    auto* heading = new NativeText(text(headingKey), NativeTypography(NativeTextRole::title, true), page->columnHost());
    heading->setObjectName(QStringLiteral("settings.heading"));
    heading->setAccessibleDescription(QStringLiteral("heading"));
    page->column()->addWidget(heading);
    return page;
}

// A switch row over a Boolean user default, following changes made elsewhere.
NativeSettingsToggleRow* defaultsToggle(UserDefaults& defaults, const QString& key, bool fallback, const char* titleKey,
                                        const char* detailKey = nullptr)
{
    std::optional<QString> detail;
    if (detailKey)
        detail = text(detailKey);
    auto* row =
        new NativeSettingsToggleRow(text(titleKey), detail, std::nullopt, defaults.boolValue(key).value_or(fallback));
    row->setObjectName(key);
    QObject::connect(row, &NativeSettingsToggleRow::toggled, row,
                     [&defaults, key](bool on) { defaults.setBool(key, on); });
    QObject::connect(&defaults, &UserDefaults::changed, row, [row, &defaults, key, fallback](const QString& changed) {
        if (changed == key)
            row->setOn(defaults.boolValue(key).value_or(fallback));
    });
    return row;
}

// The inline failure under a switch: shown while `message` answers a text; rebuilt when it changes.
QWidget* failureLine(SettingsView& view, std::function<std::optional<QString>()> message, const char* name,
                     NativeInlineFailure::Retry retry = {})
{
    auto* holder = new QWidget;
    holder->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 4, 0, 8);
    auto shown = std::make_shared<std::optional<QString>>();
    const auto refresh = [holder, column, message, retry, shown] {
        const std::optional<QString> now = message();
        if (now == *shown)
            return;
        *shown = now;
        while (QLayoutItem* item = column->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        holder->setVisible(now.has_value());
        if (now)
            column->addWidget(new NativeInlineFailure(*now, std::nullopt, NativeInlineFailure::Surface::inlineSurface,
                                                      retry, holder));
    };
    QObject::connect(&view, &SettingsView::changed, holder, refresh);
    holder->setVisible(false);
    refresh();
    return holder;
}

QWidget* signedOut(NativeIllustrationName illustration, const char* name)
{
    auto* state = new NativeEmptyState(illustration, text("shell.signed_out"));
    state->setObjectName(QString::fromLatin1(name));
    return state;
}

} // namespace

QWidget* MacSettingsPages::general(SettingsView& view)
{
    UserDefaults& defaults = view.defaults();
    NativeSettingsPage* root = page("settings.page.general", "r3.general");
    QWidget* host = root->columnHost();

    auto* group = new NativeSettingsGroup(nullptr, nullptr, host);
    const NativeOptions appearances{{QStringLiteral("system"), text("r3.system")},
                                    {QStringLiteral("light"), text("shell.light")},
                                    {QStringLiteral("dark"), text("shell.dark")}};
    auto* picker = new NativeToolPicker(
        QString(), appearances, defaults.stringValue(SettingsView::appearanceKey).value_or(QStringLiteral("system")));
    picker->setObjectName(QStringLiteral("settings.appearance"));
    picker->trigger()->setAccessibleName(text("r3.appearance"));
    picker->setFixedWidth(160);
    QObject::connect(picker, &NativeToolPicker::selectionChanged, picker,
                     [&defaults](const QString& value) { defaults.setString(SettingsView::appearanceKey, value); });
    group->addRow(new NativeSettingsRow(text("r3.appearance"), std::nullopt, std::nullopt, false, picker));

    auto* language = NativeSettingsRow::navigationRow(text("r3.language"), NativeLanguageView::currentLanguageName());
    language->setObjectName(QStringLiteral("settings.languageRow"));
    QObject::connect(language, &NativeSettingsRow::clicked, language, [&view] {
        auto* languagePage = new NativeLanguageView(view.defaults());
        view.stack()->push(languagePage);
    });
    group->addRow(language);

    group->addRow(defaultsToggle(defaults, SettingsView::menuBarVisibleKey, true, "r3.menuVisible"));

    if (view.services().loginItem) {
        auto* login =
            new NativeSettingsToggleRow(text("r3.loginStart"), std::nullopt, std::nullopt, view.loginItemEnabled());
        login->setObjectName(QStringLiteral("settings.loginItem"));
        QObject::connect(login, &NativeSettingsToggleRow::toggled, &view, [&view, login](bool on) {
            view.setLoginItem(on);
            login->setOn(view.loginItemEnabled());
        });
        QObject::connect(&view, &SettingsView::changed, login,
                         [&view, login] { login->setOn(view.loginItemEnabled()); });
        group->addRow(login);
        QPointer<SettingsView> guard(&view);
        group->addRow(failureLine(
            view, [&view] { return view.loginItemError(); }, "settings.loginItemError",
            [guard]() -> QCoro::Task<void> {
                if (guard)
                    guard->retryLoginItem();
                co_return;
            }));
    }
    root->column()->addWidget(group);

    auto* media = new NativeSettingsGroup(nullptr, nullptr, host);
    auto* clear = new NativeButton(text("r3.clear"));
    clear->setObjectName(QStringLiteral("settings.clear"));
    clear->setEnabled(!view.clearing());
    QObject::connect(clear, &NativeButton::clicked, &view, &SettingsView::clearMedia);
    QObject::connect(&view, &SettingsView::changed, clear, [&view, clear] { clear->setEnabled(!view.clearing()); });
    auto* space = new NativeSettingsRow(text("r3.spaceTitle"), text("r3.spaceHint"), std::nullopt, false, clear);
    space->setObjectName(QStringLiteral("settings.space"));
    auto* spaceHolder = new QWidget;
    auto* spaceColumn = new QVBoxLayout(spaceHolder);
    spaceColumn->setContentsMargins(0, 8, 0, 8);
    spaceColumn->addWidget(space);
    media->addRow(spaceHolder);
    root->column()->addWidget(media);
    root->column()->addStretch(1);
    return root;
}

QWidget* MacSettingsPages::sound(SettingsView& view)
{
    UserDefaults& defaults = view.defaults();
    MacAppModel& model = view.model();
    NativeSettingsPage* root = page("settings.page.sound", "r3.sound");
    QWidget* host = root->columnHost();

    auto* sound = new NativeSettingsGroup(text("r3.sound"), host);
    auto* voice = new NativeSettingsToggleRow(text("r3.voice"), std::nullopt, NativeIllustrationName::sound,
                                              model.soundEnabled());
    voice->setObjectName(QStringLiteral("soundEnabled"));
    QObject::connect(voice, &NativeSettingsToggleRow::toggled, &model, &MacAppModel::setSoundEnabled);
    auto* voiceVolume = new NativeSettingsVolumeRow(text("r3.voiceVolume"), model.voiceVolume());
    voiceVolume->setObjectName(QStringLiteral("voiceVolume"));
    QObject::connect(voiceVolume, &NativeSettingsVolumeRow::valueChanged, &model, &MacAppModel::setVoiceVolume);
    auto* ambience =
        new NativeSettingsToggleRow(text("r3.ambience"), std::nullopt, std::nullopt, model.backgroundSound());
    ambience->setObjectName(QStringLiteral("backgroundSound"));
    QObject::connect(ambience, &NativeSettingsToggleRow::toggled, &model, &MacAppModel::setBackgroundSound);
    auto* ambienceVolume = new NativeSettingsVolumeRow(text("r3.ambienceVolume"), model.backgroundVolume());
    ambienceVolume->setObjectName(QStringLiteral("backgroundVolume"));
    QObject::connect(ambienceVolume, &NativeSettingsVolumeRow::valueChanged, &model, &MacAppModel::setBackgroundVolume);
    QObject::connect(&model, &MacAppModel::changed, voice, [&model, voice, voiceVolume, ambience, ambienceVolume] {
        voice->setOn(model.soundEnabled());
        voiceVolume->setValue(model.voiceVolume());
        ambience->setOn(model.backgroundSound());
        ambienceVolume->setValue(model.backgroundVolume());
    });
    sound->addRow(voice);
    sound->addRow(voiceVolume);
    sound->addRow(ambience);
    sound->addRow(ambienceVolume);
    sound->addRow(defaultsToggle(defaults, QStringLiteral("holdToTalk.systemWide"), false, "native.holdKeyEverywhere",
                                 "native.holdKeyEverywhereHint"));
    root->column()->addWidget(sound);

    auto* quiet = new NativeSettingsGroup(text("r3.quietDesktop"), host);
    quiet->addRow(
        defaultsToggle(defaults, QStringLiteral("desktop.goodnightEnabled"), true, "native.goodnightOfferSetting"));
    auto* focus = new NativeSettingsToggleRow(text("r3.focusNotify"), text("r3.focusNotifyHint"),
                                              NativeIllustrationName::focus, view.focusReminder());
    focus->setObjectName(SettingsView::focusReminderKey);
    // The switch keeps its old value until the answer arrives.
    QObject::connect(focus, &NativeSettingsToggleRow::toggled, &view, [&view, focus](bool on) {
        focus->setOn(view.focusReminder());
        view.setFocusReminder(on);
    });
    QObject::connect(&view, &SettingsView::changed, focus, [&view, focus] { focus->setOn(view.focusReminder()); });
    quiet->addRow(focus);
    quiet->addRow(failureLine(view, [&view] { return view.reminderError(); }, "settings.reminderError"));
    quiet->addRow(defaultsToggle(defaults, QStringLiteral("desktop.calendarEnabled"), false, "r3.calendarQuiet"));
    quiet->addRow(defaultsToggle(defaults, QStringLiteral("desktop.sharingQuiet"), false, "r3.sharingQuiet"));
    root->column()->addWidget(quiet);

    if (model.authenticated()) {
        auto* more = new NativeSettingsGroup(nullptr, nullptr, host);
        auto* reminders =
            NativeSettingsRow::navigationRow(text("r3.reminders"), std::nullopt, NativeIllustrationName::reminders);
        reminders->setObjectName(QStringLiteral("settings.notificationsRow"));
        QObject::connect(reminders, &NativeSettingsRow::clicked, reminders, [&view] {
            auto* preferences = new NativeSettingsPage;
            preferences->setObjectName(QStringLiteral("settings.page.notifications"));
            preferences->column()->addWidget(
                new NativeNotificationPreferences(&view.model().client(), nullptr, preferences->columnHost()));
            preferences->column()->addStretch(1);
            view.stack()->push(preferences);
        });
        more->addRow(reminders);
        root->column()->addWidget(more);
    }
    root->column()->addStretch(1);
    return root;
}

QWidget* MacSettingsPages::account(SettingsView& view)
{
    MacAppModel& model = view.model();
    if (!model.signedInAndSettled() || !model.user())
        return signedOut(NativeIllustrationName::account, "settings.page.account.signedOut");
    QPointer<MacAppModel> owner(&model);
    const auto signOut = [owner]() -> QCoro::Task<void> {
        if (owner)
            co_await owner->signOut(false);
    };
    auto* page = new NativeAccountView(&model.client(), signOut, signOut, view.services().saveLocation);
    page->setObjectName(QStringLiteral("settings.page.account"));
    page->setOpenUpdate([owner](const JSONValue& target) { return owner && owner->setUpdateTarget(target); });
    return page;
}

QWidget* MacSettingsPages::voices(SettingsView& view)
{
    MacAppModel& model = view.model();
    if (!model.signedInAndSettled() || !model.user())
        return signedOut(NativeIllustrationName::voice, "settings.page.voices.signedOut");
    NativeSettingsPage* root = page("settings.page.voices", "voices.title");
    root->column()->addStretch(1);
    return root;
}

} // namespace palvine
