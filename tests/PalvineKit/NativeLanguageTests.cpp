#include "PalvineKit/Shared/NativeGoodbyeView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeChoiceControls.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLanguageModifier.h"
#include "PalvineKit/ViewKit/NativeSheets.h"
#include "PalvineKit/ViewKit/NativeStages.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ViewHarness.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace palvine {
namespace {

class NativeLanguageTest : public test::ViewHarness {};

QString buttonText(QWidget* root, const QString& name)
{
    auto* button = root->findChild<NativeButton*>(name);
    return button ? button->text() : QStringLiteral("<no %1>").arg(name);
}

QString labelText(QWidget* root, const QString& name)
{
    auto* text = root->findChild<NativeText*>(name);
    return text ? text->text() : QStringLiteral("<no %1>").arg(name);
}

TEST_F(NativeLanguageTest, ViewsLookTheirTextsUpAgainWhenTheLanguageChanges)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        std::function<QString(QWidget*)> read;
        std::function<QString(const QString& language)> expected;
    };
    const QMap<QString, QString> cups{{QStringLiteral("name"), QStringLiteral("Cups")}};
    const QMap<QString, QString> mochi{{QStringLiteral("name"), QStringLiteral("Mochi")}};
    const Case cases[] = {
        {"inline failure",
         [] {
             return new NativeInlineFailure(QStringLiteral("Offline"), std::nullopt,
                                            NativeInlineFailure::Surface::inlineSurface,
                                            []() -> QCoro::Task<void> { co_return; });
         },
         [](QWidget* w) { return buttonText(w, QStringLiteral("native.inlineFailure.retry")); },
         [](const QString& l) { return NativeCopy::text(QStringLiteral("r2.retry"), l); }},
        {"sheet heading", [] { return new NativeSheetHeading(QStringLiteral("Title"), [] {}); },
         [](QWidget* w) { return buttonText(w, QStringLiteral("native.sheet.close")); },
         [](const QString& l) { return NativeCopy::text(QStringLiteral("creation.close"), l); }},
        {"number control", [] { return new NativeNumberControl(QStringLiteral("Cups"), 1, 0, 9, 1); },
         [](QWidget* w) { return buttonText(w, QStringLiteral("native.number.plus")); },
         [cups](const QString& l) { return NativeCopy::format(QStringLiteral("e1.increase"), cups, l); }},
        {"start-up failure", [] { return new NativeStartupView(NativeStartupPhase::failed, {}); },
         [](QWidget* w) { return buttonText(w, QStringLiteral("startup.retry")); },
         [](const QString& l) { return NativeCopy::text(QStringLiteral("native.retry"), l); }},
        {"goodbye page", [] { return new NativeGoodbyeView(QStringLiteral("Mochi"), {}, {}); },
         [](QWidget* w) { return labelText(w, QStringLiteral("goodbye.title")); },
         [mochi](const QString& l) {
             return NativeCopy::format(QStringLiteral("shell.parity_goodbye_title"), mochi, l);
         }},
    };
    for (const Case& c : cases) {
        ViewEnvironment::shared().setLocale(QStringLiteral("en"));
        std::unique_ptr<QWidget> view(c.make());
        show(view.get());
        EXPECT_EQ(c.read(view.get()), c.expected(QStringLiteral("en"))) << c.name;
        for (const QString language : {"fr", "ja", "en"}) {
            ViewEnvironment::shared().setLocale(language);
            settle();
            EXPECT_EQ(c.read(view.get()), c.expected(language)) << c.name << " " << language.toStdString();
            if (language == QLatin1String("ja"))
                save(view.get(), QStringLiteral("language-ja-") + QString::fromLatin1(c.name).replace(u' ', u'-'));
        }
        EXPECT_NE(c.expected(QStringLiteral("fr")), c.expected(QStringLiteral("en"))) << c.name;
    }
}

TEST_F(NativeLanguageTest, EveryChangeOfTheStoredLanguageIsAnnounced)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("settings.json")));
    ViewEnvironment& env = ViewEnvironment::shared();
    env.followSettings(defaults);
    QSignalSpy announced(&env, &ViewEnvironment::localeChanged);
    defaults.setString(NativeLanguageModifier::languageKey, QStringLiteral("ja"));
    defaults.setString(NativeLanguageModifier::languageKey, QString());
    defaults.setString(QStringLiteral("appearance"), QStringLiteral("dark"));
    EXPECT_EQ(announced.count(), 2);

    QWidget view;
    int reread = 0;
    {
        auto* child = new QWidget(&view);
        NativeLanguageModifier::apply(child, [&reread] { ++reread; });
        env.setLocale(QStringLiteral("ko"));
        delete child;
    }
    env.setLocale(QStringLiteral("fr"));
    EXPECT_EQ(reread, 1) << "a view follows the language only while it lives";
    QObject::disconnect(&defaults, nullptr, &env, nullptr);
}

TEST_F(NativeLanguageTest, TheGoodbyeProgressLineFollowsTheDarkScheme)
{
    const auto clock = std::make_shared<ManualClock>();
    QWidget window;
    show(&window, QSize(600, 500));
    auto* page =
        new NativeGoodbyeView(QStringLiteral("Mochi"),
                              [clock]() -> QCoro::Task<void> { co_await clock->sleep(std::chrono::seconds(1)); }, {});
    NativeSheetHost::present(&window, page);
    settle();
    test::ViewHarness::click(find<NativeButton>(page, QStringLiteral("goodbye.confirm")));
    settle();
    auto* loading = find<NativeText>(page, QStringLiteral("goodbye.loading"));
    ASSERT_TRUE(loading);
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewEnvironment::shared().setAppearance(scheme == ColorScheme::dark ? AppearanceSetting::dark
                                                                            : AppearanceSetting::light);
        settle();
        EXPECT_EQ(loading->foregroundColor(), NativeCreationStyle::ink(scheme));
    }
    save(&window, QStringLiteral("goodbye-loading"));
    clock->advance(std::chrono::seconds(1));
    EXPECT_TRUE(test::spinUntil([&] { return page->state().phase != NativeGoodbyeState::Phase::deleting; }));
}

} // namespace
} // namespace palvine
