#include "PalvineMac/SignIn/NativeSignInForm.h"
#include "PalvineMac/SignIn/ProviderMarkButtonBody.h"

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeButtonBody.h"
#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "PalvineMac/SignIn/NativeSignInFlow.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace palvine {

namespace {

using Step = NativeSignInFlow::Step;

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

void syncText(QLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// Starts a flow operation; the flow reports its outcome through its fields, never by throwing.
template <typename T> void run(QCoro::Task<T> task)
{
    Q_UNUSED(task);
}

} // namespace

int NativeSignInForm::controlHeight(bool accessibilitySize)
{
    return accessibilitySize ? 56 : 42;
}

NativeSignInForm::NativeSignInForm(NativeSignInFlow& flow, QWidget* parent)
    : QWidget(parent), m_flow(flow), m_prompt(new NativeText({}, NativeTextRole::callout, this)),
      m_email(new NativeLabelledField(copy("auth.email"), copy("auth.email_placeholder"), false, this)),
      m_code(new NativeLabelledField(copy("auth.code"), copy("auth.code_placeholder"), false, this)),
      m_password(new NativeLabelledField(copy("auth.password"), QString(), true, this)),
      m_newPassword(new NativeLabelledField(copy("auth.new_password"), QString(), true, this)),
      m_hints(new NativeText({}, NativeTextRole::detail, this)), m_primary(new NativeButton({}, this)),
      m_resend(new NativeButton(copy("auth.resend_code"), this)), m_link(new NativeButton({}, this)),
      m_signUp(new NativeButton(copy("mac.login.signUp"), this)),
      m_forgot(new NativeButton(copy("mac.login.forgot"), this)), m_later(new NativeButton(copy("auth.later"), this)),
      m_google(new NativeButton(copy("auth.google"), this)),
      m_cancelGoogle(new NativeButton(copy("shell.cancel"), this)), m_back(new NativeButton(copy("auth.back"), this)),
      m_signOut(new NativeButton(copy("auth.sign_out"), this)),
      m_notice(new NativeText({}, NativeTextRole::footnote, this))
{
    setObjectName(QStringLiteral("login.form"));
    m_prompt->setObjectName(QStringLiteral("login.prompt"));
    m_prompt->setWraps(true);
    m_prompt->setForeground(
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::mutedInk(env.scheme); });
    m_email->setObjectName(QStringLiteral("login.email"));
    m_email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    m_code->setObjectName(QStringLiteral("login.code"));
    m_code->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_code->lineEdit()->setMaxLength(32);
    m_password->setObjectName(QStringLiteral("login.password"));
    m_newPassword->setObjectName(QStringLiteral("login.newPassword"));
    m_hints->setObjectName(QStringLiteral("login.passwordHints"));
    m_hints->setWraps(true);
    m_hints->setForeground([](const NativeEnvironmentValues& env) { return NativeCreationStyle::rust(env.scheme); });
    m_signUp->setObjectName(QStringLiteral("login.signUp"));
    m_forgot->setObjectName(QStringLiteral("login.forgot"));
    m_later->setObjectName(QStringLiteral("login.later"));
    m_google->setObjectName(QStringLiteral("login.google"));
    m_google->setBody(
        std::make_unique<ProviderMarkButtonBody>(NativeSecondaryActionStyle{true, false, std::nullopt}.body()));
    m_cancelGoogle->setObjectName(QStringLiteral("login.cancelGoogle"));
    m_primary->setObjectName(QStringLiteral("login.primary"));
    m_primary->setStyle(PrimaryButtonStyle{});
    m_resend->setObjectName(QStringLiteral("login.resend"));
    m_link->setObjectName(QStringLiteral("login.link"));
    m_back->setObjectName(QStringLiteral("login.back"));
    m_signOut->setObjectName(QStringLiteral("login.signOut"));
    for (NativeButton* button : {m_resend, m_link, m_signUp, m_forgot, m_later, m_cancelGoogle, m_back, m_signOut})
        button->setStyle(NativeTertiaryButtonStyle{});
    m_notice->setObjectName(QStringLiteral("login.notice"));
    m_notice->setWraps(true);
    m_notice->setForeground(
        [](const NativeEnvironmentValues& env) { return NativeCreationStyle::warmRed(env.scheme); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(11);
    column->addWidget(m_prompt);
    column->addWidget(m_email);
    column->addWidget(m_code);
    column->addWidget(m_password);
    column->addWidget(m_newPassword);
    column->addWidget(m_hints);
    column->addWidget(m_notice);
    column->addWidget(m_primary);
    column->addWidget(m_later, 0, Qt::AlignHCenter);
    column->addWidget(m_google);
    column->addWidget(m_cancelGoogle, 0, Qt::AlignHCenter);
    auto* links = new QHBoxLayout;
    links->setContentsMargins(0, 0, 0, 0);
    links->addWidget(m_back);
    links->addWidget(m_resend);
    links->addWidget(m_link);
    links->addWidget(m_signUp);
    links->addWidget(m_forgot);
    links->addWidget(m_signOut);
    links->addStretch(1);
    column->addLayout(links);

    connect(m_email->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { m_flow.setEmail(text); });
    connect(m_code->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { m_flow.setCode(text); });
    for (NativeLabelledField* field : {m_password, m_newPassword})
        connect(field->lineEdit(), &QLineEdit::textEdited, this,
                [this](const QString& text) { m_flow.setPassword(text); });
    for (NativeLabelledField* field : {m_email, m_code, m_password, m_newPassword})
        connect(field->lineEdit(), &QLineEdit::returnPressed, this, &NativeSignInForm::submit);
    connect(m_primary, &NativeButton::clicked, this, &NativeSignInForm::submit);
    connect(m_resend, &NativeButton::clicked, this, [this] { run(m_flow.sendCode()); });
    connect(m_back, &NativeButton::clicked, this, [this] { m_flow.back(); });
    connect(m_signOut, &NativeButton::clicked, this, [this] { run(m_flow.signOut()); });
    connect(m_signUp, &NativeButton::clicked, this,
            [this] { m_flow.move(Step::email(NativeSignInFlow::Purpose::signUp)); });
    connect(m_forgot, &NativeButton::clicked, this,
            [this] { m_flow.move(Step::email(NativeSignInFlow::Purpose::reset)); });
    connect(m_later, &NativeButton::clicked, this, [this] { run(m_flow.skipPassword()); });
    connect(m_google, &NativeButton::clicked, this, [this] { run(m_flow.signInWithGoogle()); });
    connect(m_cancelGoogle, &NativeButton::clicked, this, [this] { m_flow.cancelGoogle(); });
    connect(m_link, &NativeButton::clicked, this, [this] {
        if (m_flow.step().kind == Step::Kind::start)
            m_flow.move(Step::password());
        else
            m_flow.back(); // "use a code instead" from the password step
    });
    connect(&m_flow, &NativeSignInFlow::changed, this, &NativeSignInForm::update);
    connect(&ViewEnvironment::shared(), &ViewEnvironment::changed, this, &NativeSignInForm::applyEnvironment);
    applyEnvironment();
    update();
    // The provider's button shows once the service says it may be offered.
    run(m_flow.refreshAvailability());
}

void NativeSignInForm::applyEnvironment()
{
    const NativeEnvironmentValues env = ViewEnvironment::values(this);
    const bool accessibility = isAccessibilitySize(env.typeSize);
    m_primary->setMinimumHeight(controlHeight(accessibility));
}

void NativeSignInForm::submit()
{
    if (m_flow.hasPendingEntry()) {
        run(m_flow.continuePendingEntry());
        return;
    }
    switch (m_flow.step().kind) {
    case Step::Kind::start:
    case Step::Kind::email:
        run(m_flow.sendCode());
        break;
    case Step::Kind::code:
        run(m_flow.submitCode());
        break;
    case Step::Kind::password:
        run(m_flow.signInWithPassword());
        break;
    case Step::Kind::newPassword:
        run(m_flow.savePassword());
        break;
    case Step::Kind::alreadyRegistered:
        run(m_flow.enterAccount());
        break;
    }
}

void NativeSignInForm::update()
{
    const Step& step = m_flow.step();
    const bool pending = m_flow.hasPendingEntry();
    const bool busy = m_flow.busy();
    using Purpose = NativeSignInFlow::Purpose;
    const bool asksEmail = !pending && (step.kind == Step::Kind::start || step.kind == Step::Kind::password ||
                                        step.kind == Step::Kind::email);
    const bool asksCode = !pending && step.kind == Step::Kind::code;
    const bool asksPassword = !pending && step.kind == Step::Kind::password;
    const bool asksNewPassword = !pending && step.kind == Step::Kind::newPassword;

    m_email->setVisible(asksEmail);
    m_code->setVisible(asksCode);
    m_password->setVisible(asksPassword);
    m_newPassword->setVisible(asksNewPassword);
    syncText(m_email->lineEdit(), m_flow.email());
    syncText(m_code->lineEdit(), m_flow.code());
    syncText(m_password->lineEdit(), m_flow.password());
    syncText(m_newPassword->lineEdit(), m_flow.password());
    const QStringList hints = asksNewPassword ? m_flow.passwordHints() : QStringList();
    m_hints->setText(hints.join(QLatin1Char('\n')));
    m_hints->setVisible(!hints.isEmpty());

    QString prompt;
    if (pending && m_flow.account())
        prompt = m_flow.account()->email;
    else if (asksCode)
        prompt = NativeCopy::format(QStringLiteral("auth.code_sent_to"),
                                    {{QStringLiteral("email"), NativeSignInFlow::trimmedEmail(m_flow.email())}},
                                    NativeCopy::locale());
    else if (!pending && step.kind == Step::Kind::email)
        prompt = copy(step.purpose == Purpose::signUp ? "auth.sign_up_hint" : "auth.reset_hint");
    else if (asksNewPassword)
        // A new account sees the address it verified above the hint.
        prompt =
            QStringList{step.purpose == Purpose::signUp ? NativeSignInFlow::trimmedEmail(m_flow.email()) : QString(),
                        copy("auth.new_password_hint")}
                .join(QLatin1Char('\n'))
                .trimmed();
    else if (!pending && step.kind == Step::Kind::alreadyRegistered)
        prompt = copy("auth.already_registered");
    m_prompt->setText(prompt);
    m_prompt->setVisible(!prompt.isEmpty());

    if (pending)
        m_primary->setText(copy("auth.continue"));
    else if (step.kind == Step::Kind::start || step.kind == Step::Kind::email)
        m_primary->setText(copy("auth.send_code"));
    else if (step.kind == Step::Kind::code && step.purpose != Purpose::signIn)
        m_primary->setText(copy("auth.continue"));
    else if (asksNewPassword)
        m_primary->setText(copy("auth.save_password"));
    else if (step.kind == Step::Kind::alreadyRegistered)
        m_primary->setText(copy("shell.enter_my_space"));
    else
        m_primary->setText(copy("auth.sign_in"));
    m_resend->setVisible(asksCode);
    m_later->setVisible(asksNewPassword && step.purpose == Purpose::signUp);
    m_google->setVisible(!pending && step.kind == Step::Kind::start && m_flow.googleClientID().has_value());
    m_cancelGoogle->setVisible(m_flow.signingInWithGoogle());
    // The password step goes back through its "use a code" link.
    m_back->setVisible(!pending && step.kind != Step::Kind::password && m_flow.canGoBack());
    m_signOut->setVisible(pending);
    const QList<NativeSignInFlow::Link> links = pending ? QList<NativeSignInFlow::Link>() : m_flow.links();
    if (links.contains(NativeSignInFlow::Link::password)) {
        m_link->setText(copy("auth.use_password"));
        m_link->setVisible(true);
    } else if (links.contains(NativeSignInFlow::Link::useCode)) {
        m_link->setText(copy("auth.use_code"));
        m_link->setVisible(true);
    } else {
        m_link->setVisible(false);
    }
    m_signUp->setVisible(links.contains(NativeSignInFlow::Link::signUp));
    m_forgot->setVisible(links.contains(NativeSignInFlow::Link::forgot));

    m_notice->setText(m_flow.notice().value_or(QString()));
    m_notice->setVisible(m_flow.notice().has_value());
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_email, m_code, m_password, m_newPassword, m_primary, m_resend, m_link,
                                         m_signUp, m_forgot, m_later, m_google, m_back, m_signOut})
        control->setEnabled(!busy);

    if (m_flow.inputAttention() != m_inputAttention) {
        m_inputAttention = m_flow.inputAttention();
        if (const auto field = m_flow.invalidField()) {
            NativeLabelledField* target = *field == NativeSignInFlow::InputField::email  ? m_email
                                          : *field == NativeSignInFlow::InputField::code ? m_code
                                          : asksNewPassword                              ? m_newPassword
                                                                                         : m_password;
            target->lineEdit()->setFocus(Qt::OtherFocusReason);
        }
    }
}

} // namespace palvine
