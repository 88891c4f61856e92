#pragma once

#include "PalvineMac/SignIn/NativeSignInService.h"
#include "PalvineModels/Account/AuthUser.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace palvine {

// The state and logic of signing in, from a signed-out window to a user who may enter. It draws
// nothing; the form and the agreement are bound to it and follow changed(). No failure leaves it:
// each ends as a notice, a field error or a step.
class NativeSignInFlow : public QObject {
    Q_OBJECT
public:
    enum class Purpose { signIn, signUp, reset };
    struct Step {
        enum class Kind { email, code, newPassword, start, password, alreadyRegistered };
        Kind kind = Kind::start;
        Purpose purpose = Purpose::signIn; // meaningful for email, code and newPassword only

        static Step start() { return {Kind::start, Purpose::signIn}; }
        static Step password() { return {Kind::password, Purpose::signIn}; }
        static Step code(Purpose purpose) { return {Kind::code, purpose}; }
        static Step email(Purpose purpose) { return {Kind::email, purpose}; }
        static Step newPassword(Purpose purpose) { return {Kind::newPassword, purpose}; }
        static Step alreadyRegistered() { return {Kind::alreadyRegistered, Purpose::signIn}; }
        bool hasPurpose() const { return kind == Kind::email || kind == Kind::code || kind == Kind::newPassword; }
        bool operator==(const Step& other) const
        {
            return kind == other.kind && (!hasPurpose() || purpose == other.purpose);
        }
    };
    enum class InputField { email, code, password };
    enum class Link { password, signUp, forgot, useCode };

    using DidSignOut = std::function<QCoro::Task<void>()>;
    using DidFinish = std::function<QCoro::Task<void>(AuthUser)>;

    static constexpr int codeLength = 6;
    static constexpr int minimumPasswordLength = 8;

    NativeSignInFlow(std::shared_ptr<NativeSignInService> service, std::optional<AuthUser> account,
                     DidSignOut didSignOut, DidFinish didFinish, QObject* parent = nullptr);

    // The e-mail as sent: white space and newlines removed at both ends.
    static QString trimmedEmail(const QString& email);
    static bool isValidEmail(const QString& email);
    // The code as sent: exactly six decimal digits of any script, written as ASCII digits.
    static std::optional<QString> asciiCode(const QString& typed);

    const Step& step() const { return m_step; }
    bool acceptedAIDataUse() const { return m_acceptedAIDataUse; }
    void setAcceptedAIDataUse(bool accepted);
    const std::optional<QString>& agreementNotice() const { return m_agreementNotice; }
    int agreementAttention() const { return m_agreementAttention; }
    const std::optional<InputField>& invalidField() const { return m_invalidField; }
    int inputAttention() const { return m_inputAttention; }
    const QString& email() const { return m_email; }
    void setEmail(const QString& email);
    const QString& code() const { return m_code; }
    void setCode(const QString& code);
    const QString& password() const { return m_password; }
    void setPassword(const QString& password);
    bool busy() const { return m_busy; }
    const std::optional<QString>& notice() const { return m_notice; }
    // Why the last new password was refused.
    const QStringList& passwordHints() const { return m_passwordHints; }
    const std::optional<AuthUser>& account() const { return m_account; }
    // The outside provider's client identifier, while the provider may be offered.
    const std::optional<QString>& googleClientID() const { return m_googleClientID; }
    // True while the person's browser sign-in runs.
    bool signingInWithGoogle() const { return m_signingInWithGoogle; }
    bool hasPendingEntry() const { return m_hasPendingEntry; }

    void move(Step target);
    void back();
    bool canGoBack() const;
    QList<Link> links() const;

    QCoro::Task<void> sendCode(std::optional<QString> challengeToken = std::nullopt);
    QCoro::Task<void> submitCode();
    QCoro::Task<void> signInWithPassword();
    QCoro::Task<void> savePassword();
    QCoro::Task<void> skipPassword();
    QCoro::Task<void> enterAccount();
    QCoro::Task<void> continuePendingEntry();
    // Asks which outside provider may be offered; false when the answer did not come.
    QCoro::Task<bool> refreshAvailability();
    QCoro::Task<void> signInWithGoogle();
    // Ends the browser sign-in's wait; it then shows nothing.
    void cancelGoogle();
    QCoro::Task<void> signOut();

signals:
    void changed();

private:
    bool requireAgreement();
    bool require(bool condition, InputField field, const char* key);
    void beginBusy();
    void endBusy();
    void setNotice(std::optional<QString> notice);
    void recheck(InputField field);
    static Step backTarget(const Step& step);
    // Confirms age and consent where the account lacks them, then hands the user over.
    QCoro::Task<void> complete(AuthUser user);
    // Completes the entry of the account in a busy run; stops silently without one.
    QCoro::Task<void> enterWithAccount();
    QCoro::Task<void> saveSignUpPassword();
    QCoro::Task<void> saveResetPassword();

    std::shared_ptr<NativeSignInService> m_service;
    DidSignOut m_didSignOut;
    DidFinish m_didFinish;
    Step m_step;
    bool m_acceptedAIDataUse = false;
    std::optional<QString> m_agreementNotice;
    int m_agreementAttention = 0;
    std::optional<InputField> m_invalidField;
    int m_inputAttention = 0;
    QString m_email;
    QString m_code;
    QString m_password;
    bool m_busy = false;
    std::optional<QString> m_notice;
    QStringList m_passwordHints;
    std::optional<QString> m_googleClientID;
    bool m_signingInWithGoogle = false;
    std::optional<AuthUser> m_account;
    bool m_hasPendingEntry = false;
    bool m_pendingSignUp = false;
};

} // namespace palvine
