#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/Shell/MacMainWindow.h"
#include "PalvineMac/Shell/MacSessionServices.h"
#include "PalvineMac/Shell/PalvineMacApp.h"
#include "PalvineMac/SignIn/LoginView.h"
#include "PalvineMac/SignIn/MacSignInSurface.h"
#include "PalvineMac/SignIn/NativeSignInAgreement.h"
#include "PalvineMac/SignIn/NativeSignInFlow.h"
#include "PalvineMac/SignIn/NativeSignInForm.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/CredentialStore.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/LocalServiceFixture.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ViewHarness.h"
#include "tools/localservice/core/SessionAccounts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QUuid>

namespace palvine {

namespace {

using Step = NativeSignInFlow::Step;

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), QStringLiteral("en"));
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// The harness's view helpers, for a fixture that also runs the local service.
struct Views : test::ViewHarness {
    using ViewHarness::click;
    using ViewHarness::find;
    using ViewHarness::save;
    using ViewHarness::settle;
    using ViewHarness::SetUp;
    using ViewHarness::show;
    using ViewHarness::TearDown;
    void TestBody() override {}
};

// Writes a code in Arabic-Indic digits: what a person with that keyboard types.
QString arabicIndic(const QString& ascii)
{
    QString digits;
    for (const QChar c : ascii)
        digits.append(QChar(0x0660 + c.digitValue()));
    return digits;
}

class SignInFlowTest : public test::LocalServiceFixture {
protected:
    void SetUp() override
    {
        LocalServiceFixture::SetUp();
        m_views.SetUp();
        keychainService = QStringLiteral("palvine-signin-test-") + QUuid::createUuid().toString(QUuid::Id128);
        store = std::make_shared<SystemCredentialStore>(keychainService);
        services =
            std::make_unique<MacSessionServices>(AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), {}},
                                                 store, QList<QSslCertificate>{certificate().certificate});
    }

    void TearDown() override
    {
        m_views.TearDown();
        services.reset();
        bool done = false;
        [](std::shared_ptr<SystemCredentialStore> store, bool* done) -> QCoro::Task<void> {
            try {
                co_await store->save(std::nullopt);
            } catch (...) {
            }
            *done = true;
        }(store, &done);
        spinUntil([&] { return done; });
        LocalServiceFixture::TearDown();
    }

    std::unique_ptr<NativeSignInFlow> makeFlow(int* finished = nullptr)
    {
        return std::make_unique<NativeSignInFlow>(std::make_shared<LiveNativeSignInService>(services->client()),
                                                  services->auth().user(), NativeSignInFlow::DidSignOut(),
                                                  [finished](AuthUser) -> QCoro::Task<void> {
                                                      if (finished)
                                                          ++*finished;
                                                      co_return;
                                                  });
    }

    static void finish(NativeSignInFlow& flow, QCoro::Task<void> task)
    {
        Q_UNUSED(task);
        ASSERT_TRUE(spinUntil([&] { return !flow.busy(); })) << "the operation did not end";
    }

    std::optional<QString> pendingCode(const QString& email)
    {
        return service().findChild<localservice::SessionAccounts*>()->pendingCode(email);
    }

    int requestsTo(const QString& path)
    {
        int count = 0;
        for (const auto& request : service().requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    Views m_views;
    QString keychainService;
    std::shared_ptr<SystemCredentialStore> store;
    std::unique_ptr<MacSessionServices> services;
};

} // namespace

TEST_F(SignInFlowTest, WithoutTheAgreementNothingIsSentAndAttentionRises)
{
    auto flow = makeFlow();
    flow->setEmail(QStringLiteral("ada@example.com"));
    for (int attempt = 1; attempt <= 2; ++attempt) {
        finish(*flow, flow->sendCode());
        EXPECT_EQ(flow->agreementAttention(), attempt);
    }
    EXPECT_EQ(flow->agreementNotice(), copy("auth.agreement_required"));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/auth/email-otp/send-verification-otp")), 0);
    flow->setAcceptedAIDataUse(true);
    EXPECT_FALSE(flow->agreementNotice());
}

TEST_F(SignInFlowTest, ACodeInAnyScriptSignsInAndIsSentAsASCII)
{
    int finished = 0;
    auto flow = makeFlow(&finished);
    flow->setAcceptedAIDataUse(true);
    flow->setEmail(QStringLiteral("  ada@example.com "));
    finish(*flow, flow->sendCode());
    ASSERT_EQ(flow->step(), Step::code(NativeSignInFlow::Purpose::signIn));
    const std::optional<QString> code = pendingCode(QStringLiteral("ada@example.com"));
    ASSERT_TRUE(code) << "the e-mail was not sent trimmed";

    flow->setCode(arabicIndic(*code).left(5));
    finish(*flow, flow->submitCode());
    EXPECT_EQ(flow->notice(), copy("auth.code_required"));
    EXPECT_EQ(flow->invalidField(), NativeSignInFlow::InputField::code);
    flow->setCode(arabicIndic(*code));
    EXPECT_FALSE(flow->notice()) << "a valid code clears the field's notice at once";

    finish(*flow, flow->submitCode());
    EXPECT_FALSE(flow->notice()) << flow->notice().value_or(QString()).toStdString();
    EXPECT_EQ(finished, 1);
    ASSERT_TRUE(services->auth().user());
    EXPECT_EQ(services->auth().user()->email, QStringLiteral("ada@example.com"));
    const auto requests = service().requests();
    const auto signIn = std::find_if(requests.begin(), requests.end(), [](const auto& request) {
        return request.path == QStringLiteral("/api/auth/sign-in/email-otp");
    });
    ASSERT_NE(signIn, requests.end());
    EXPECT_EQ(QJsonDocument::fromJson(signIn->body).object().value("otp").toString(), *code);
    // The fixture account has confirmed its age and consented: nothing more is sent.
    EXPECT_EQ(requestsTo(QStringLiteral("/api/user/age-confirm")), 0);
}

TEST_F(SignInFlowTest, ANewAccountConfirmsItsAgeAndConsentBeforeItEnters)
{
    int finished = 0;
    auto flow = makeFlow(&finished);
    flow->setAcceptedAIDataUse(true);
    flow->setEmail(QStringLiteral("mina@example.org"));
    finish(*flow, flow->sendCode());
    flow->setCode(pendingCode(QStringLiteral("mina@example.org")).value_or(QString()));
    finish(*flow, flow->submitCode());
    EXPECT_FALSE(flow->notice()) << flow->notice().value_or(QString()).toStdString();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/user/age-confirm")), 1);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/me/ai-consent")), 1);
    ASSERT_TRUE(services->auth().user());
    EXPECT_TRUE(services->auth().user()->canEnterNativeApp());
    EXPECT_FALSE(flow->hasPendingEntry());
}

TEST_F(SignInFlowTest, AWrongCodeOrAFailedSendShowsItsTextAndKeepsTheStep)
{
    auto flow = makeFlow();
    flow->setAcceptedAIDataUse(true);
    flow->setEmail(QStringLiteral("ada@example.com"));
    finish(*flow, flow->sendCode());
    flow->setCode(QStringLiteral("000000") == pendingCode(QStringLiteral("ada@example.com"))
                      ? QStringLiteral("111111")
                      : QStringLiteral("000000"));
    finish(*flow, flow->submitCode());
    EXPECT_EQ(flow->notice(), copy("auth.code_wrong"));
    EXPECT_EQ(flow->step(), Step::code(NativeSignInFlow::Purpose::signIn));
    EXPECT_FALSE(services->auth().user());

    service().route("POST", "/api/auth/email-otp/send-verification-otp", localservice::Answer::json(500, "{}"));
    const QString typed = flow->code();
    finish(*flow, flow->sendCode());
    EXPECT_EQ(flow->notice(), copy("shell.the_code_could_not_be_sent_try_again_later"));
    EXPECT_EQ(flow->code(), typed);
}

TEST_F(SignInFlowTest, PasswordSignInEntersOrSaysWhatWasWrong)
{
    service().findChild<localservice::SessionAccounts*>()->setPassword(QStringLiteral("ada@example.com"),
                                                                       QStringLiteral("correct horse"));
    int finished = 0;
    auto flow = makeFlow(&finished);
    flow->setAcceptedAIDataUse(true);
    flow->move(Step::password());
    EXPECT_EQ(flow->links(),
              (QList<NativeSignInFlow::Link>{NativeSignInFlow::Link::signUp, NativeSignInFlow::Link::forgot,
                                             NativeSignInFlow::Link::useCode}));
    flow->setEmail(QStringLiteral("ada@example.com"));
    finish(*flow, flow->signInWithPassword());
    EXPECT_EQ(flow->notice(), copy("auth.password_required"));
    EXPECT_EQ(flow->invalidField(), NativeSignInFlow::InputField::password);

    const struct {
        const char* email;
        const char* password;
        const char* notice; // nullptr: signed in
    } attempts[] = {
        {"ada@example.com", "wrong horse", "auth.password_wrong"},
        {"mina@example.org", "anything", "auth.password_wrong_or_missing"},
        {"ada@example.com", "correct horse", nullptr},
    };
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.password);
        flow->setEmail(QString::fromUtf8(attempt.email));
        flow->setPassword(QString::fromUtf8(attempt.password));
        finish(*flow, flow->signInWithPassword());
        if (attempt.notice) {
            EXPECT_EQ(flow->notice(), copy(attempt.notice));
            EXPECT_EQ(finished, 0);
            EXPECT_EQ(flow->step(), Step::password());
        } else {
            EXPECT_FALSE(flow->notice()) << flow->notice().value_or(QString()).toStdString();
            EXPECT_EQ(finished, 1);
            ASSERT_TRUE(services->auth().user());
            EXPECT_EQ(services->auth().user()->email, QStringLiteral("ada@example.com"));
        }
    }
}

TEST_F(SignInFlowTest, SigningInFromTheWindowOpensTheSignedInWindowInLightAndDark)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::light ? "light" : "dark");
        ViewEnvironment::shared().setSystemColorScheme(scheme);
        if (services->auth().user()) {
            services->auth().setUser(std::nullopt);
        }
        MacMainWindow window(*services);
        Views::show(&window, MacMainWindow::signedOutSize);
        auto* email = Views::find<NativeLabelledField>(&window, QStringLiteral("login.email"));
        auto* primary = Views::find<NativeButton>(&window, QStringLiteral("login.primary"));
        auto* checkbox = Views::find<QAbstractButton>(&window, QStringLiteral("login.agreement.checkbox"));
        ASSERT_TRUE(email && primary && checkbox);
        QTest::keyClicks(email->lineEdit(), QStringLiteral("ada@example.com"));
        Views::save(&window,
                    scheme == ColorScheme::light ? QStringLiteral("signin-light") : QStringLiteral("signin-dark"));

        // Sending before the agreement only draws attention to it.
        primary->click();
        Views::settle();
        EXPECT_TRUE(Views::find<QWidget>(&window, QStringLiteral("login.agreement.notice"))->isVisible());
        checkbox->click();
        primary->click();
        auto* code = Views::find<NativeLabelledField>(&window, QStringLiteral("login.code"));
        ASSERT_TRUE(spinUntil([&] { return code->isVisible(); }));
        Views::save(&window, scheme == ColorScheme::light ? QStringLiteral("signin-code-light")
                                                          : QStringLiteral("signin-code-dark"));
        const std::optional<QString> sent = pendingCode(QStringLiteral("ada@example.com"));
        ASSERT_TRUE(sent);
        // An input method commits the digits, as an Arabic keyboard layout does.
        QInputMethodEvent commit;
        commit.setCommitString(arabicIndic(*sent));
        QApplication::sendEvent(code->lineEdit(), &commit);
        QTest::keyClick(code->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return window.signedInLayout(); }));
        Views::settle();
        EXPECT_EQ(window.size(), MacMainWindow::signedInSize);
        EXPECT_NE(window.findChild<QWidget*>(QStringLiteral("mac.root")), nullptr);
    }
}

TEST_F(SignInFlowTest, TheNextStartResumesTheStoredSession)
{
    auto flow = makeFlow();
    flow->setAcceptedAIDataUse(true);
    flow->setEmail(QStringLiteral("ada@example.com"));
    finish(*flow, flow->sendCode());
    flow->setCode(pendingCode(QStringLiteral("ada@example.com")).value_or(QString()));
    finish(*flow, flow->submitCode());
    ASSERT_TRUE(services->auth().user());
    flow.reset();

    // A new start on the same keychain item: the window opens signed out, then the session check
    // lets the user in.
    QApplication::setQuitOnLastWindowClosed(false);
    auto restarted = std::make_unique<MacSessionServices>(
        AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), {}},
        std::make_shared<SystemCredentialStore>(keychainService), QList<QSslCertificate>{certificate().certificate});
    PalvineMacApp app(std::move(restarted));
    app.launch({QStringLiteral("palvine")});
    ASSERT_EQ(app.mainWindows().size(), 1);
    EXPECT_TRUE(spinUntil([&] { return app.mainWindows().first()->signedInLayout(); }));
    EXPECT_EQ(app.mainWindows().first()->size(), MacMainWindow::signedInSize);
}

TEST_F(SignInFlowTest, TheAgreementTakesFocusWhenNeededAndItsLegalLinksOpenTheirPages)
{
    LoginView view(*services);
    Views::show(&view, MacMainWindow::signedOutSize);
    auto* checkbox = Views::find<QAbstractButton>(&view, QStringLiteral("login.agreement.checkbox"));
    auto* email = Views::find<NativeLabelledField>(&view, QStringLiteral("login.email"));
    view.activateWindow();
    email->lineEdit()->setFocus();
    view.flow().setEmail(QStringLiteral("ada@example.com"));
    finish(view.flow(), view.flow().sendCode());
    Views::settle();
    EXPECT_TRUE(checkbox->hasFocus());
    EXPECT_EQ(Views::find<QLabel>(&view, QStringLiteral("login.agreement.notice"))->text(),
              copy("auth.agreement_required"));
    checkbox->click();
    EXPECT_TRUE(view.flow().acceptedAIDataUse());
    EXPECT_FALSE(Views::find<QWidget>(&view, QStringLiteral("login.agreement.notice"))->isVisible());

    QList<MacSignInSurface::LegalPage> opened;
    // Stands in for the browser: the page is recorded instead of opened.
    QObject::disconnect(view.surface(), &MacSignInSurface::legalPageRequested, &view, nullptr);
    QObject::connect(view.surface(), &MacSignInSurface::legalPageRequested, &view,
                     [&](MacSignInSurface::LegalPage page) { opened.append(page); });
    auto* text = Views::find<QLabel>(&view, QStringLiteral("login.agreement.text"));
    emit text->linkActivated(QStringLiteral("palvine-legal:privacy"));
    emit text->linkActivated(QStringLiteral("palvine-legal:terms"));
    EXPECT_EQ(opened, (QList<MacSignInSurface::LegalPage>{MacSignInSurface::LegalPage::privacy,
                                                          MacSignInSurface::LegalPage::terms}));
    EXPECT_EQ(LoginView::legalAddress(QUrl(QStringLiteral("https://api.palvine.app/service")), true),
              QUrl(QStringLiteral("https://api.palvine.app/service/privacy-policy")));
}

TEST_F(SignInFlowTest, AnUnusableServiceAddressDisablesTheSurfaceAndSaysWhy)
{
    MacSessionServices unconfigured(AppConfiguration::make(std::nullopt, std::nullopt), store);
    LoginView view(unconfigured);
    Views::show(&view, MacMainWindow::signedOutSize);
    EXPECT_FALSE(Views::find<QWidget>(&view, QStringLiteral("login.surface"))->isEnabled());
    EXPECT_FALSE(Views::find<QWidget>(&view, QStringLiteral("login.primary"))->isEnabled());
    EXPECT_TRUE(Views::find<QWidget>(&view, QStringLiteral("login.failure"))->isVisible());
    Views::save(&view, QStringLiteral("signin-unconfigured"));
}

TEST_F(SignInFlowTest, ASignUpByCodeOffersAPasswordThenEnters)
{
    using Purpose = NativeSignInFlow::Purpose;
    int finished = 0;
    auto flow = makeFlow(&finished);
    flow->setAcceptedAIDataUse(true);
    flow->move(Step::email(Purpose::signUp));
    flow->setEmail(QStringLiteral("neo@example.org"));
    finish(*flow, flow->sendCode());
    ASSERT_EQ(flow->step(), Step::code(Purpose::signUp));
    flow->setCode(pendingCode(QStringLiteral("neo@example.org")).value_or(QString()));
    finish(*flow, flow->submitCode());
    ASSERT_EQ(flow->step(), Step::newPassword(Purpose::signUp));
    EXPECT_EQ(finished, 0) << "a new account is offered a password before it enters";
    EXPECT_FALSE(flow->canGoBack());

    // Seven characters in any script are too few; the check is local.
    flow->setPassword(QStringLiteral("日本語のパスワ"));
    finish(*flow, flow->savePassword());
    EXPECT_EQ(flow->notice(), copy("auth.password_length_required"));
    EXPECT_EQ(requestsTo(QStringLiteral("/api/native/v1/account/password")), 0);

    flow->setPassword(QStringLiteral("new horse battery"));
    EXPECT_FALSE(flow->notice()) << "a long enough password clears the notice at once";
    finish(*flow, flow->savePassword());
    EXPECT_FALSE(flow->notice()) << flow->notice().value_or(QString()).toStdString();
    EXPECT_EQ(finished, 1);

    // The password now signs in.
    auto again = makeFlow(&finished);
    again->setAcceptedAIDataUse(true);
    again->move(Step::password());
    again->setEmail(QStringLiteral("neo@example.org"));
    again->setPassword(QStringLiteral("new horse battery"));
    finish(*again, again->signInWithPassword());
    EXPECT_EQ(finished, 2);
}

TEST_F(SignInFlowTest, ARefusedSignUpPasswordShowsHintsOrLeadsToTheAccountThatHasOne)
{
    using Purpose = NativeSignInFlow::Purpose;
    int finished = 0;
    auto flow = makeFlow(&finished);
    flow->setAcceptedAIDataUse(true);
    flow->move(Step::email(Purpose::signUp));
    flow->setEmail(QStringLiteral("neo@example.org"));
    finish(*flow, flow->sendCode());
    flow->setCode(pendingCode(QStringLiteral("neo@example.org")).value_or(QString()));
    finish(*flow, flow->submitCode());
    ASSERT_EQ(flow->step(), Step::newPassword(Purpose::signUp));

    const QString path = QStringLiteral("/api/native/v1/account/password");
    service().route(
        "POST", path,
        localservice::Answer::json(400, R"({"error":{"code":"WEAK","reasons":["common","common","unheard_of"]}})"));
    flow->setPassword(QStringLiteral("password1"));
    finish(*flow, flow->savePassword());
    EXPECT_EQ(flow->passwordHints(), (QStringList{copy("auth.weak.common"), copy("auth.weak.other")}));
    EXPECT_FALSE(flow->notice());

    service().route("POST", path, localservice::Answer::json(409, R"({"code":"PASSWORD_ALREADY_SET"})"));
    finish(*flow, flow->savePassword());
    EXPECT_TRUE(flow->passwordHints().isEmpty());
    ASSERT_EQ(flow->step(), Step::alreadyRegistered());
    EXPECT_EQ(finished, 0);
    finish(*flow, flow->enterAccount());
    EXPECT_EQ(finished, 1);
}

TEST_F(SignInFlowTest, AResetByCodeSetsTheNewPasswordAndSignsIn)
{
    using Purpose = NativeSignInFlow::Purpose;
    auto* accounts = service().findChild<localservice::SessionAccounts*>();
    accounts->setPassword(QStringLiteral("ada@example.com"), QStringLiteral("forgotten horse"));
    int finished = 0;
    auto flow = makeFlow(&finished);
    flow->setAcceptedAIDataUse(true);
    flow->move(Step::password());
    flow->move(Step::email(Purpose::reset));
    flow->setEmail(QStringLiteral("ada@example.com"));
    finish(*flow, flow->sendCode());
    ASSERT_EQ(flow->step(), Step::code(Purpose::reset));
    const std::optional<QString> code = accounts->pendingResetCode(QStringLiteral("ada@example.com"));
    ASSERT_TRUE(code);
    EXPECT_EQ(requestsTo(QStringLiteral("/api/auth/email-otp/send-verification-otp")), 0);

    // A wrong code shows only once the new password goes with it; the flow returns for the code.
    flow->setCode(code->at(0) == QLatin1Char('0') ? QStringLiteral("111111") : QStringLiteral("000000"));
    finish(*flow, flow->submitCode());
    ASSERT_EQ(flow->step(), Step::newPassword(Purpose::reset));
    flow->setPassword(QStringLiteral("remembered horse"));
    finish(*flow, flow->savePassword());
    EXPECT_EQ(flow->step(), Step::code(Purpose::reset));
    EXPECT_EQ(flow->notice(), copy("auth.code_wrong"));

    flow->setCode(arabicIndic(*code));
    finish(*flow, flow->submitCode());
    EXPECT_TRUE(flow->password().isEmpty()) << "the new-password step starts empty";
    flow->setPassword(QStringLiteral("remembered horse"));
    finish(*flow, flow->savePassword());
    EXPECT_FALSE(flow->notice()) << flow->notice().value_or(QString()).toStdString();
    EXPECT_EQ(finished, 1);
    ASSERT_TRUE(services->auth().user());
    EXPECT_EQ(services->auth().user()->email, QStringLiteral("ada@example.com"));
    const auto requests = service().requests();
    const auto reset = std::find_if(requests.rbegin(), requests.rend(), [](const auto& request) {
        return request.path == QStringLiteral("/api/auth/email-otp/reset-password");
    });
    ASSERT_NE(reset, requests.rend());
    EXPECT_EQ(QJsonDocument::fromJson(reset->body).object().value("otp").toString(), *code);
}

TEST_F(SignInFlowTest, ThePasswordStepLinksToSignUpAndResetInTheWindow)
{
    auto flow = makeFlow();
    flow->setAcceptedAIDataUse(true);
    NativeSignInForm form(*flow);
    Views::show(&form, {420, 0});
    flow->move(Step::password());
    Views::settle();
    auto* signUp = Views::find<NativeButton>(&form, QStringLiteral("login.signUp"));
    auto* forgot = Views::find<NativeButton>(&form, QStringLiteral("login.forgot"));
    EXPECT_TRUE(signUp->isVisible());
    EXPECT_TRUE(forgot->isVisible());
    forgot->click();
    EXPECT_EQ(flow->step(), Step::email(NativeSignInFlow::Purpose::reset));
    EXPECT_FALSE(signUp->isVisible());
    EXPECT_EQ(Views::find<NativeButton>(&form, QStringLiteral("login.primary"))->text(), copy("auth.send_code"));
    EXPECT_TRUE(Views::find<QWidget>(&form, QStringLiteral("login.back"))->isVisible());

    flow->move(Step::newPassword(NativeSignInFlow::Purpose::signUp));
    Views::settle();
    EXPECT_TRUE(Views::find<QWidget>(&form, QStringLiteral("login.newPassword"))->isVisible());
    EXPECT_TRUE(Views::find<QWidget>(&form, QStringLiteral("login.later"))->isVisible());
    EXPECT_FALSE(Views::find<QWidget>(&form, QStringLiteral("login.back"))->isVisible());
    EXPECT_EQ(Views::find<NativeButton>(&form, QStringLiteral("login.primary"))->text(), copy("auth.save_password"));
    Views::save(&form, QStringLiteral("signin-new-password"));
}

TEST_F(SignInFlowTest, GoogleSignInRunsInTheBrowserAndComesBackThroughTheLoopbackRedirect)
{
    test::ScopedEnvironment build;
    build.set("PalvineGoogleClientID", "123-abc.apps.googleusercontent.com");
    build.set("PalvineGoogleAuthorizationEndpoint", url(QStringLiteral("/oauth/authorize")).toEncoded());
    build.set("PalvineGoogleTokenEndpoint", url(QStringLiteral("/oauth/token")).toEncoded());
    QNetworkAccessManager network;
    const test::HttpResult capabilities =
        test::sendRequest(network, trustedRequest(QStringLiteral("/api/native/v1/capabilities")));
    ASSERT_EQ(capabilities.status, 200);
    QByteArray offered = capabilities.body;
    offered.replace(R"("google_sign_in": false)", R"("google_sign_in": true)");
    service().route("GET", QStringLiteral("/api/native/v1/capabilities"), localservice::Answer::json(200, offered));

    // The browser follows the provider's redirect to the loopback address, as a real one would.
    int opened = 0;
    bool follow = true;
    const auto browser = [&](const QUrl& address) {
        ++opened;
        if (!follow)
            return true;
        QTimer::singleShot(0, &network, [this, address, &network] {
            QNetworkRequest authorize = trustedRequest(QStringLiteral("/"));
            authorize.setUrl(address);
            const test::HttpResult answer = test::sendRequest(network, authorize);
            const std::optional<QByteArray> location = answer.header("Location");
            ASSERT_TRUE(location) << answer.status;
            test::sendRequest(network, QNetworkRequest(QUrl::fromEncoded(*location)));
        });
        return true;
    };
    int finished = 0;
    auto flow = std::make_unique<NativeSignInFlow>(
        std::make_shared<LiveNativeSignInService>(services->client(), browser,
                                                  QList<QSslCertificate>{certificate().certificate}),
        std::nullopt, NativeSignInFlow::DidSignOut(), [&finished](AuthUser) -> QCoro::Task<void> {
            ++finished;
            co_return;
        });
    test::run(flow->refreshAvailability());
    ASSERT_EQ(flow->googleClientID(), QStringLiteral("123-abc.apps.googleusercontent.com"));
    flow->setAcceptedAIDataUse(true);
    NativeSignInForm form(*flow);
    Views::show(&form, {420, 0});
    auto* google = Views::find<NativeButton>(&form, QStringLiteral("login.google"));
    EXPECT_TRUE(google->isVisible());
    Views::save(&form, QStringLiteral("signin-google"));

    // Cancel ends the wait and shows nothing.
    follow = false;
    auto waiting = test::startDriving(flow->signInWithGoogle());
    ASSERT_TRUE(spinUntil([&] { return flow->signingInWithGoogle() && opened == 1; }));
    auto* cancel = Views::find<NativeButton>(&form, QStringLiteral("login.cancelGoogle"));
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_TRUE(cancel->isEnabled()) << "Cancel stays usable while the browser sign-in runs";
    Views::save(&form, QStringLiteral("signin-google-waiting"));
    Views::click(cancel);
    ASSERT_TRUE(spinUntil([&] { return waiting->finished; }));
    EXPECT_FALSE(flow->notice());
    EXPECT_FALSE(flow->busy());

    follow = true;
    finish(*flow, flow->signInWithGoogle());
    EXPECT_FALSE(flow->notice()) << flow->notice().value_or(QString()).toStdString();
    EXPECT_EQ(finished, 1);
    ASSERT_TRUE(services->auth().user());
    EXPECT_EQ(services->auth().user()->email, QStringLiteral("google-user@example.com"));
    // The code carried a "+", which reached the token address escaped and intact.
    EXPECT_EQ(requestsTo(QStringLiteral("/oauth/token")), 1);
}

} // namespace palvine
