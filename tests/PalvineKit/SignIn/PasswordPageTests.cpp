#include "PalvineKit/Settings/NativeAccountSession.h"
#include "PalvineKit/Settings/NativeAccountView.h"
#include "PalvineKit/SignIn/NativePasswordView.h"
#include "PalvineKit/SignIn/NativeSignInMethods.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeInlineFailure.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/ServiceViewTest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace palvine;
using namespace palvine::test;
using localservice::Answer;

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), QStringLiteral("en"));
}

QStringList lines(QWidget* methods)
{
    QStringList texts;
    for (const NativeText* line : methods->findChildren<NativeText*>(QStringLiteral("signInMethods.line")))
        texts << line->text();
    return texts;
}

Answer account(const char* profile)
{
    return Answer::json(200, QByteArray(R"({"profile":)") + profile + "}");
}

} // namespace

class SignInMethodsView : public ServiceViewTest {};

TEST_F(SignInMethodsView, ListsTheCodeLineThenEachLinkedProviderSortedByIdentifier)
{
    const QString code = copy("shell.sign_in_with_code");
    const QString other = copy("f1.otherSignIn");
    // The fixture's own answer, through the service's route.
    local.service().clearRequests();
    {
        NativeSignInMethods methods(client.get());
        show(&methods, QSize(420, 200));
        ASSERT_TRUE(spinUntil([&] { return !methods.busy(); }));
        EXPECT_EQ(lines(&methods), (QStringList{code, copy("f1.emailAccount"), "Google"}));
        EXPECT_EQ(requestsTo(QStringLiteral("/api/auth/list-accounts")).size(), 1);
        save(&methods, QStringLiteral("sign-in-methods"));
    }
    const struct {
        const char* answer;
        QStringList shown;
    } cases[] = {
        {"[]", {code}},
        {R"([{"providerId":"google"},{"providerId":"apple"},{"providerId":"google"},{"providerId":"credential"}])",
         {code, "Apple", copy("f1.emailAccount"), "Google"}},
        {R"([{"providerId":"gitlab"},{"providerId":"Apple"},{"providerId":"github"}])", {code, other, "GitHub", other}},
        {R"([7,{"providerId":3},{"other":"x"},{"providerId":""},"google"])", {code}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.answer);
        local.service().route("GET", "/api/auth/list-accounts", Answer::json(200, entry.answer));
        NativeSignInMethods methods(client.get());
        show(&methods);
        ASSERT_TRUE(spinUntil([&] { return !methods.busy(); }));
        EXPECT_EQ(lines(&methods), entry.shown);
        EXPECT_FALSE(methods.error());
    }
}

TEST_F(SignInMethodsView, AFailureKeepsThePreviousListAndRetryLoadsAgain)
{
    local.service().route("GET", "/api/auth/list-accounts", Answer::json(200, R"([{"providerId":"google"}])"));
    NativeSignInMethods methods(client.get());
    show(&methods, QSize(420, 260));
    ASSERT_TRUE(spinUntil([&] { return !methods.busy(); }));

    // Shown again: it reloads; an object instead of a list is a failure that keeps the list held.
    local.service().route("GET", "/api/auth/list-accounts", Answer::json(200, R"({"providerId":"apple"})"));
    methods.hide();
    methods.show();
    ASSERT_TRUE(spinUntil([&] { return !methods.busy(); }));
    EXPECT_EQ(methods.error(), copy("ui.accountLoadFailed"));
    EXPECT_EQ(lines(&methods), (QStringList{copy("shell.sign_in_with_code"), "Google"}));
    EXPECT_EQ(find<NativeInlineFailure>(&methods, QStringLiteral("signInMethods.failure"))->retryButton(), nullptr);
    save(&methods, QStringLiteral("sign-in-methods-failed"));

    local.service().route("GET", "/api/auth/list-accounts", Answer::json(500, R"({"error":"down"})"));
    click(find(&methods, QStringLiteral("signInMethods.retry")));
    ASSERT_TRUE(spinUntil([&] { return !methods.busy() && methods.error(); }));
    local.service().route("GET", "/api/auth/list-accounts", Answer::json(200, R"([{"providerId":"apple"}])"));
    click(find(&methods, QStringLiteral("signInMethods.retry")));
    ASSERT_TRUE(spinUntil([&] { return !methods.busy() && !methods.error(); }));
    EXPECT_EQ(lines(&methods), (QStringList{copy("shell.sign_in_with_code"), "Apple"}));
}

class PasswordPage : public ServiceViewTest {
protected:
    void type(NativePasswordView& page, const char* field, const QString& text)
    {
        find<NativeLabelledField>(&page, QString::fromLatin1(field))->lineEdit()->setText(text);
    }
    QString fieldText(NativePasswordView& page, const char* field)
    {
        return find<NativeLabelledField>(&page, QString::fromLatin1(field))->lineEdit()->text();
    }
    bool shown(NativePasswordView& page, const char* name)
    {
        return find(&page, QString::fromLatin1(name))->isVisible();
    }
    QJsonObject body(const QString& path)
    {
        const auto requests = requestsTo(path);
        return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
    }
};

TEST_F(PasswordPage, AnUnreadableAccountRecordIsALoadFailureWithRetry)
{
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        {"no has_password", account(R"({"email":"ada@example.com"})")},
        {"a number", account(R"({"has_password":1})")},
        {"a text", account(R"({"has_password":"true"})")},
        {"no profile", Answer::json(200, R"({"has_password":true})")},
        {"service failure", Answer::json(500, R"({"error":"down"})")},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        local.service().route("GET", "/api/native/v1/account", entry.answer);
        NativePasswordView page(client.get(), QStringLiteral("ada@example.com"), false);
        show(&page, QSize(520, 560));
        ASSERT_TRUE(spinUntil([&] { return !page.busy(); }));
        EXPECT_FALSE(page.hasPassword());
        EXPECT_EQ(find<NativeText>(&page, QStringLiteral("password.loadingLine"))->text(),
                  copy("ui.accountLoadFailed"));
        EXPECT_TRUE(shown(page, "password.retry"));
        EXPECT_FALSE(shown(page, "password.form"));
    }
    NativePasswordView page(client.get(), QString(), false);
    show(&page, QSize(520, 400));
    ASSERT_TRUE(spinUntil([&] { return !page.busy(); }));
    save(&page, QStringLiteral("password-load-failed"));
    local.service().route("GET", "/api/native/v1/account", account(R"({"has_password":false})"));
    click(find(&page, QStringLiteral("password.retry")));
    ASSERT_TRUE(spinUntil([&] { return page.hasPassword().has_value(); }));
    EXPECT_TRUE(shown(page, "password.form"));
}

TEST_F(PasswordPage, SetModeSendsTheOnePasswordAsTypedAndShowsSaved)
{
    local.service().route("GET", "/api/native/v1/account", account(R"({"has_password":false})"));
    NativePasswordView page(client.get(), QStringLiteral("ada@example.com"), true);
    show(&page, QSize(560, 720));
    ASSERT_TRUE(spinUntil([&] { return page.hasPassword() == false; }));
    EXPECT_FALSE(shown(page, "password.current"));
    EXPECT_EQ(find<NativeText>(&page, QStringLiteral("password.subtitle"))->text(), copy("ui.passwordFirst"));
    EXPECT_EQ(find<NativeText>(&page, QStringLiteral("password.title"))->text(), copy("r3.password"));

    auto* saveButton = find<NativeButton>(&page, QStringLiteral("password.save"));
    const QString typed = QStringLiteral("  Copper-lantern-57 ");
    type(page, "password.new", typed);
    EXPECT_FALSE(saveButton->isEnabled()); // an empty confirmation
    EXPECT_FALSE(shown(page, "password.mismatch"));
    type(page, "password.confirmation", QStringLiteral("Copper-lantern-57"));
    EXPECT_TRUE(shown(page, "password.mismatch"));
    EXPECT_FALSE(saveButton->isEnabled());
    type(page, "password.confirmation", typed);
    EXPECT_FALSE(shown(page, "password.mismatch"));
    EXPECT_FALSE(shown(page, "password.weak"));
    ASSERT_TRUE(saveButton->isEnabled());
    ASSERT_TRUE(
        spinUntil([&] { return !page.findChildren<NativeText*>(QStringLiteral("signInMethods.line")).isEmpty(); }));
    save(&page, QStringLiteral("password-set"));

    click(saveButton);
    ASSERT_TRUE(spinUntil([&] { return page.saved(); }));
    EXPECT_EQ(body(QStringLiteral("/api/native/v1/account/password")),
              (QJsonObject{{QStringLiteral("password"), typed}}));
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/auth/change-password")).isEmpty());
    EXPECT_TRUE(shown(page, "password.saved"));
    EXPECT_FALSE(shown(page, "password.form"));
    EXPECT_EQ(fieldText(page, "password.new"), QString());
    EXPECT_EQ(page.hasPassword(), false); // a save does not change the mode
    save(&page, QStringLiteral("password-saved"));
}

TEST_F(PasswordPage, A409TurnsToChangeModeAndOtherFailuresKeepWhatWasTyped)
{
    local.service().route("GET", "/api/native/v1/account", account(R"({"has_password":false})"));
    local.service().route("POST", "/api/native/v1/account/password",
                          Answer::json(409, R"({"code":"PASSWORD_ALREADY_SET"})"));
    NativePasswordView page(client.get(), QStringLiteral("ada@example.com"), false);
    show(&page, QSize(560, 720));
    ASSERT_TRUE(spinUntil([&] { return page.hasPassword().has_value(); }));
    const QString typed = QStringLiteral("Copper-lantern-57");
    type(page, "password.new", typed);
    type(page, "password.confirmation", typed);
    click(find(&page, QStringLiteral("password.save")));
    ASSERT_TRUE(spinUntil([&] { return page.hasPassword() == true && !page.busy(); }));
    EXPECT_EQ(page.error(), copy("f1.passwordExists"));
    EXPECT_TRUE(shown(page, "password.current"));
    EXPECT_EQ(fieldText(page, "password.current"), QString());
    EXPECT_EQ(fieldText(page, "password.new"), typed);
    EXPECT_FALSE(find(&page, QStringLiteral("password.save"))->isEnabled());
    EXPECT_TRUE(find<NativeInlineFailure>(&page, QStringLiteral("password.failure"))->isVisible());
    save(&page, QStringLiteral("password-exists"));

    // Change mode: the three keys as written; a refusal keeps every field.
    local.service().route("POST", "/api/auth/change-password", Answer::json(400, R"({"code":"INVALID_PASSWORD"})"));
    type(page, "password.current", QStringLiteral("old pass"));
    ASSERT_TRUE(find(&page, QStringLiteral("password.save"))->isEnabled());
    click(find(&page, QStringLiteral("password.save")));
    ASSERT_TRUE(spinUntil([&] { return !page.busy() && page.error() == copy("shell.parity_password_failed"); }));
    EXPECT_EQ(body(QStringLiteral("/api/auth/change-password")),
              (QJsonObject{{QStringLiteral("newPassword"), typed},
                           {QStringLiteral("currentPassword"), QStringLiteral("old pass")},
                           {QStringLiteral("revokeOtherSessions"), false}}));
    EXPECT_EQ(fieldText(page, "password.current"), QStringLiteral("old pass"));
    EXPECT_EQ(fieldText(page, "password.confirmation"), typed);

    // Leaving the page forgets what was typed.
    page.hide();
    EXPECT_EQ(fieldText(page, "password.current"), QString());
    EXPECT_EQ(fieldText(page, "password.new"), QString());
}

TEST_F(PasswordPage, TheRuleJudgesLengthInUTF16UnitsAndTheHintsFollowTyping)
{
    local.service().route("GET", "/api/native/v1/account", account(R"({"has_password":false})"));
    NativePasswordView page(client.get(), QString(), false);
    show(&page, QSize(560, 720));
    ASSERT_TRUE(spinUntil([&] { return page.hasPassword().has_value(); }));
    const QString base = QStringLiteral("Kx7!qRm2-vL9#tBw");
    QString longest;
    while (longest.size() < 128)
        longest += base;
    longest.truncate(128);
    const struct {
        QString password;
        bool accepted;
    } cases[] = {{longest, true}, {longest + QLatin1Char('z'), false}, {QStringLiteral("Kx7!q"), false}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.password.size());
        type(page, "password.new", entry.password);
        type(page, "password.confirmation", entry.password);
        EXPECT_EQ(shown(page, "password.weak"), !entry.accepted);
        EXPECT_EQ(page.canSave(), entry.accepted);
    }
}

TEST_F(PasswordPage, TheAccountPagesPasswordRowOpensThePageInASheetWithTheProfilesEmail)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* account = new NativeAccountView(client.get(), {}, {});
    layout->addWidget(account);
    show(&window, QSize(640, 900));
    ASSERT_TRUE(spinUntil([&] { return !account->session().value().isNull(); }));
    click(find(account, QStringLiteral("account.password")));
    ASSERT_NE(account->passwordSheet(), nullptr);
    auto* page = find<NativePasswordView>(account->passwordSheet(), QStringLiteral("passwordPage"));
    // The fixture's account has no password yet: the set form, judged against the profile's e-mail.
    ASSERT_TRUE(spinUntil([&] { return page->hasPassword().has_value(); }));
    EXPECT_EQ(page->hasPassword(), false);
    type(*page, "password.new", QStringLiteral("ada@example.com-1"));
    type(*page, "password.confirmation", QStringLiteral("ada@example.com-1"));
    EXPECT_TRUE(shown(*page, "password.weak")); // it contains the e-mail address
    EXPECT_FALSE(page->canSave());
    save(&window, QStringLiteral("account-password-sheet"));

    QWidget* sheet = account->passwordSheet();
    click(find(page, QStringLiteral("password.cancel")));
    EXPECT_FALSE(sheet->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(account->passwordSheet(), nullptr);
}
