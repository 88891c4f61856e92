#include "PalvineMac/SignIn/NativeSignInFlow.h"

#include "PalvineMac/SignIn/NativeGoogleOAuth.h"
#include "PalvineMac/SignIn/NativeSignInRefusal.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>
#include <QTextBoundaryFinder>

namespace palvine {

namespace {

QString copy(const char* key)
{
    return NativeCopy::text(QString::fromLatin1(key), NativeCopy::locale());
}

int graphemeCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

NativeSignInFlow::NativeSignInFlow(std::shared_ptr<NativeSignInService> service, std::optional<AuthUser> account,
                                   DidSignOut didSignOut, DidFinish didFinish, QObject* parent)
    : QObject(parent), m_service(std::move(service)), m_didSignOut(std::move(didSignOut)),
      m_didFinish(std::move(didFinish)), m_account(std::move(account))
{
    m_hasPendingEntry = m_account.has_value();
    if (m_account)
        m_email = m_account->email;
}

QString NativeSignInFlow::trimmedEmail(const QString& email)
{
    return email.trimmed();
}

bool NativeSignInFlow::isValidEmail(const QString& email)
{
    const QString trimmed = trimmedEmail(email);
    const qsizetype at = trimmed.indexOf(u'@');
    return at > 0 && trimmed.mid(at + 1).contains(u'.');
}

std::optional<QString> NativeSignInFlow::asciiCode(const QString& typed)
{
    const QList<uint> points = typed.toUcs4();
    if (points.size() != codeLength)
        return std::nullopt;
    QString ascii;
    for (const uint point : points) {
        const int value = QChar::digitValue(char32_t(point));
        if (QChar::category(char32_t(point)) != QChar::Number_DecimalDigit || value < 0 || value > 9)
            return std::nullopt;
        ascii.append(QChar(u'0' + value));
    }
    return ascii;
}

void NativeSignInFlow::setAcceptedAIDataUse(bool accepted)
{
    const bool clears = accepted && m_agreementNotice;
    if (accepted == m_acceptedAIDataUse && !clears)
        return;
    m_acceptedAIDataUse = accepted;
    if (clears)
        m_agreementNotice.reset();
    emit changed();
}

void NativeSignInFlow::setEmail(const QString& email)
{
    m_email = email;
    recheck(InputField::email);
    emit changed();
}

void NativeSignInFlow::setCode(const QString& code)
{
    m_code = code;
    recheck(InputField::code);
    emit changed();
}

void NativeSignInFlow::setPassword(const QString& password)
{
    m_password = password;
    recheck(InputField::password);
    emit changed();
}

void NativeSignInFlow::recheck(InputField field)
{
    if (m_invalidField != field)
        return;
    bool passes = false;
    switch (field) {
    case InputField::email:
        passes = isValidEmail(m_email);
        break;
    case InputField::code:
        passes = asciiCode(m_code).has_value();
        break;
    case InputField::password:
        passes = m_step.kind == Step::Kind::newPassword ? graphemeCount(m_password) >= 8 : !m_password.isEmpty();
        break;
    }
    if (passes) {
        m_invalidField.reset();
        m_notice.reset();
    }
}

void NativeSignInFlow::move(Step target)
{
    m_invalidField.reset();
    if (m_busy) {
        emit changed();
        return;
    }
    m_notice.reset();
    switch (target.kind) {
    case Step::Kind::email:
    case Step::Kind::start:
        m_code.clear();
        m_password.clear();
        break;
    case Step::Kind::newPassword:
        m_password.clear();
        break;
    default:
        break;
    }
    m_step = target;
    emit changed();
}

NativeSignInFlow::Step NativeSignInFlow::backTarget(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::email:
    case Step::Kind::password:
        return Step::start();
    case Step::Kind::code:
        return step.purpose == Purpose::signIn ? Step::start() : Step::email(step.purpose);
    case Step::Kind::newPassword:
        return step.purpose == Purpose::reset ? Step::code(Purpose::reset) : step;
    default:
        return step;
    }
}

bool NativeSignInFlow::canGoBack() const
{
    return !(backTarget(m_step) == m_step);
}

void NativeSignInFlow::back()
{
    move(backTarget(m_step));
}

QList<NativeSignInFlow::Link> NativeSignInFlow::links() const
{
    if (m_step.kind == Step::Kind::start)
        return {Link::password};
    if (m_step.kind == Step::Kind::password)
        return {Link::signUp, Link::forgot, Link::useCode};
    return {};
}

bool NativeSignInFlow::requireAgreement()
{
    if (m_acceptedAIDataUse)
        return true;
    m_invalidField.reset();
    m_notice.reset();
    m_agreementNotice = copy("auth.agreement_required");
    ++m_agreementAttention;
    emit changed();
    return false;
}

bool NativeSignInFlow::require(bool condition, InputField field, const char* key)
{
    if (condition)
        return true;
    m_notice = copy(key);
    m_invalidField = field;
    ++m_inputAttention;
    emit changed();
    return false;
}

void NativeSignInFlow::beginBusy()
{
    m_busy = true;
    m_invalidField.reset();
    m_notice.reset();
    emit changed();
}

void NativeSignInFlow::endBusy()
{
    m_busy = false;
    emit changed();
}

void NativeSignInFlow::setNotice(std::optional<QString> notice)
{
    m_notice = std::move(notice);
    emit changed();
}

// Each operation keeps the service alive for its run and stops touching the flow when the flow went
// away during a wait (its window closed).

QCoro::Task<void> NativeSignInFlow::sendCode(std::optional<QString> challengeToken)
{
    if (m_busy || !requireAgreement() || !require(isValidEmail(m_email), InputField::email, "auth.email_required"))
        co_return;
    const Purpose purpose = m_step.hasPurpose() ? m_step.purpose : Purpose::signIn;
    const QPointer<NativeSignInFlow> self(this);
    const std::shared_ptr<NativeSignInService> service = m_service;
    beginBusy();
    std::exception_ptr failure;
    try {
        if (purpose == Purpose::reset)
            co_await service->requestPasswordReset(trimmedEmail(m_email), challengeToken);
        else
            co_await service->sendCode(trimmedEmail(m_email), challengeToken);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        if (!(m_step == Step::code(purpose))) {
            m_code.clear();
            m_step = Step::code(purpose);
        }
    } else {
        m_notice = copy("shell.the_code_could_not_be_sent_try_again_later");
    }
    endBusy();
}

QCoro::Task<void> NativeSignInFlow::submitCode()
{
    if (m_busy || !requireAgreement() || m_step.kind != Step::Kind::code)
        co_return;
    const std::optional<QString> code = asciiCode(m_code);
    if (!require(code.has_value(), InputField::code, "auth.code_required"))
        co_return;
    const Purpose purpose = m_step.purpose;
    if (purpose == Purpose::reset) {
        move({Step::Kind::newPassword, Purpose::reset});
        co_return;
    }
    const QPointer<NativeSignInFlow> self(this);
    const std::shared_ptr<NativeSignInService> service = m_service;
    beginBusy();
    std::optional<AuthUser> user;
    std::exception_ptr failure;
    try {
        user = co_await service->signInWithCode(trimmedEmail(m_email), *code);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (user) {
        m_pendingSignUp = purpose == Purpose::signUp;
        co_await complete(*user);
        if (!self)
            co_return;
    } else {
        m_notice = NativeSignInRefusal::codeRefusalText(failure).value_or(
            copy("shell.unable_to_sign_in_check_your_account_details_and_connection"));
    }
    endBusy();
}

QCoro::Task<void> NativeSignInFlow::signInWithPassword()
{
    if (m_busy || !requireAgreement() || m_step.kind != Step::Kind::password ||
        !require(isValidEmail(m_email), InputField::email, "auth.email_required") ||
        !require(!m_password.isEmpty(), InputField::password, "auth.password_required"))
        co_return;
    const QPointer<NativeSignInFlow> self(this);
    const std::shared_ptr<NativeSignInService> service = m_service;
    beginBusy();
    std::optional<AuthUser> user;
    std::exception_ptr failure;
    try {
        user = co_await service->signInWithPassword(trimmedEmail(m_email), m_password);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (user) {
        co_await complete(*user);
        if (!self)
            co_return;
    } else {
        m_notice = NativeSignInRefusal::passwordRefusalText(failure);
    }
    endBusy();
}

QCoro::Task<void> NativeSignInFlow::continuePendingEntry()
{
    if (m_busy || !requireAgreement())
        co_return;
    co_await enterWithAccount();
}

QCoro::Task<bool> NativeSignInFlow::refreshAvailability()
{
    const QPointer<NativeSignInFlow> self(this);
    const std::shared_ptr<NativeSignInService> service = m_service;
    std::optional<QString> clientID;
    try {
        clientID = co_await service->googleClientID();
    } catch (...) {
        co_return false;
    }
    if (!self)
        co_return false;
    if (m_googleClientID != clientID) {
        m_googleClientID = clientID;
        emit changed();
    }
    co_return true;
}

QCoro::Task<void> NativeSignInFlow::signInWithGoogle()
{
    if (m_busy || !requireAgreement() || !m_googleClientID)
        co_return;
    const QPointer<NativeSignInFlow> self(this);
    const std::shared_ptr<NativeSignInService> service = m_service;
    const QString clientID = *m_googleClientID;
    m_signingInWithGoogle = true;
    beginBusy();
    std::optional<AuthUser> user;
    bool canceled = false;
    try {
        const std::pair<QString, QString> token = co_await service->googleIDToken(clientID);
        user = co_await service->signInWithGoogle(token.first, token.second);
    } catch (const NativeGoogleOAuth::Error& error) {
        canceled = error.failure == NativeGoogleOAuth::Failure::canceled;
    } catch (...) {
        canceled = isCancellation(std::current_exception());
    }
    if (!self)
        co_return;
    m_signingInWithGoogle = false;
    if (user) {
        co_await complete(*user);
        if (!self)
            co_return;
    } else if (!canceled) {
        m_notice = copy("auth.google_failed");
    }
    endBusy();
}

void NativeSignInFlow::cancelGoogle()
{
    if (m_signingInWithGoogle)
        m_service->cancelGoogle();
}

QCoro::Task<void> NativeSignInFlow::skipPassword()
{
    if (m_busy || !requireAgreement() || !(m_step == Step::newPassword(Purpose::signUp)))
        co_return;
    co_await enterWithAccount();
}

QCoro::Task<void> NativeSignInFlow::enterAccount()
{
    if (m_busy || !requireAgreement() || m_step.kind != Step::Kind::alreadyRegistered)
        co_return;
    co_await enterWithAccount();
}

QCoro::Task<void> NativeSignInFlow::enterWithAccount()
{
    if (!m_account)
        co_return;
    const QPointer<NativeSignInFlow> self(this);
    beginBusy();
    co_await complete(AuthUser(*m_account));
    if (self)
        endBusy();
}

QCoro::Task<void> NativeSignInFlow::savePassword()
{
    if (m_busy || !requireAgreement() || m_step.kind != Step::Kind::newPassword ||
        !require(graphemeCount(m_password) >= minimumPasswordLength, InputField::password,
                 "auth.password_length_required"))
        co_return;
    if (!m_passwordHints.isEmpty()) {
        m_passwordHints.clear();
        emit changed();
    }
    if (m_step.purpose == Purpose::signUp)
        co_await saveSignUpPassword();
    else
        co_await saveResetPassword();
}

QCoro::Task<void> NativeSignInFlow::saveSignUpPassword()
{
    if (!m_account)
        co_return;
    const QPointer<NativeSignInFlow> self(this);
    const std::shared_ptr<NativeSignInService> service = m_service;
    beginBusy();
    std::exception_ptr failure;
    try {
        co_await service->setPassword(m_password);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        co_await complete(AuthUser(*m_account));
        if (self)
            endBusy();
        co_return;
    }
    const std::optional<NativeSignInRefusal> refusal = NativeSignInRefusal::from(failure);
    const qint64 status = refusal ? refusal->status : 0;
    if (status == 400) {
        m_passwordHints = NativeSignInRefusal::weaknessHints(failure);
    } else if (status == 409) {
        m_step = Step::alreadyRegistered();
    } else if (status == 401) {
        m_account.reset();
        m_notice = copy("shell.please_sign_in_first");
        m_step = Step::start();
    } else {
        m_notice = copy("auth.password_not_saved");
    }
    endBusy();
}

QCoro::Task<void> NativeSignInFlow::saveResetPassword()
{
    const QPointer<NativeSignInFlow> self(this);
    const std::shared_ptr<NativeSignInService> service = m_service;
    const QString email = trimmedEmail(m_email);
    const QString code = asciiCode(m_code).value_or(m_code);
    const QString password = m_password;
    beginBusy();
    std::exception_ptr failure;
    try {
        co_await service->resetPassword(email, code, password);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        if (const std::optional<QString> text = NativeSignInRefusal::codeRefusalText(failure)) {
            m_notice = *text;
            m_step = Step::code(Purpose::reset);
        } else if (const auto refusal = NativeSignInRefusal::from(failure); refusal && refusal->status == 400) {
            m_passwordHints = NativeSignInRefusal::weaknessHints(failure);
        } else {
            m_notice = copy("auth.password_not_saved");
        }
        endBusy();
        co_return;
    }
    std::optional<AuthUser> user;
    try {
        user = co_await service->signInWithPassword(email, password);
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!user) {
        m_code.clear();
        m_step = Step::password();
        m_notice = copy("auth.password_saved_sign_in");
        endBusy();
        co_return;
    }
    co_await complete(*user);
    if (self)
        endBusy();
}

QCoro::Task<void> NativeSignInFlow::complete(AuthUser user)
{
    if (!m_acceptedAIDataUse)
        co_return;
    const QPointer<NativeSignInFlow> self(this);
    const std::shared_ptr<NativeSignInService> service = m_service;
    m_account = user;
    m_hasPendingEntry = true;
    emit changed();
    std::optional<AuthUser> entering;
    try {
        AuthUser current = user;
        if (!current.ageConfirmedAt) {
            const AuthUser confirmed = co_await service->confirmAge();
            if (!self)
                co_return;
            if (confirmed.id != user.id || !confirmed.ageConfirmedAt)
                throw PalvineError::invalidResponse();
            m_account = confirmed;
            current = confirmed;
        }
        if (current.hasCurrentAIDataConsent()) {
            if (current.id == user.id && current.canEnterNativeApp())
                entering = current;
        } else {
            const AuthUser consented = co_await service->recordAIDataConsent();
            if (!self)
                co_return;
            if (consented.id == user.id && consented.canEnterNativeApp())
                entering = consented;
        }
    } catch (...) {
        if (!self)
            co_return;
    }
    if (!entering) {
        m_notice = copy("aiConsent.error");
        emit changed();
        co_return;
    }
    m_account = entering;
    m_hasPendingEntry = false;
    if (m_pendingSignUp) {
        m_pendingSignUp = false;
        m_password.clear();
        m_step = {Step::Kind::newPassword, Purpose::signUp};
        emit changed();
        co_return;
    }
    emit changed();
    if (m_didFinish) {
        DidFinish hook = m_didFinish;
        co_await hook(AuthUser(*entering));
    }
}

QCoro::Task<void> NativeSignInFlow::signOut()
{
    if (m_busy)
        co_return;
    const QPointer<NativeSignInFlow> self(this);
    const std::shared_ptr<NativeSignInService> service = m_service;
    beginBusy();
    bool signedOut = false;
    try {
        co_await service->signOut();
        signedOut = true;
    } catch (...) {
    }
    if (!self)
        co_return;
    if (signedOut) {
        m_account.reset();
        m_acceptedAIDataUse = false;
        m_agreementNotice.reset();
        m_invalidField.reset();
        m_hasPendingEntry = false;
        m_pendingSignUp = false;
        m_code.clear();
        m_password.clear();
        m_step = Step::start();
        emit changed();
        if (m_didSignOut) {
            DidSignOut hook = m_didSignOut;
            co_await hook();
            if (!self)
                co_return;
        }
    } else {
        m_notice = copy("aiConsent.signOutError");
    }
    endBusy();
}

} // namespace palvine
