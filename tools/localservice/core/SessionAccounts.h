#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace palvine::localservice {

class LocalService;

// The local service's accounts and sessions: sign-in by e-mail code (the code is printed on stderr) or
// by password, password resets by code, a first password, the session check and sign-out. It lives as a child of the
// service; tests find it with `service.findChild<SessionAccounts*>()`.
class SessionAccounts : public QObject {
    Q_OBJECT
public:
    // `fixtureAccount` is the user of the fixture's e-mail address; other addresses get an account of
    // their own at their first sign-in.
    SessionAccounts(QJsonObject fixtureAccount, LocalService& service);

    // Registers the "/api/auth/..." routes on the service.
    void install(LocalService& service);

    // The code last sent to the address and not yet used.
    std::optional<QString> pendingCode(const QString& email) const;
    // The password reset code last sent to the address and not yet used.
    std::optional<QString> pendingResetCode(const QString& email) const;
    // Gives the account of this address a password for the password sign-in (kept as a digest).
    void setPassword(const QString& email, const QString& password);
    // The user that a session token opens.
    std::optional<QJsonObject> userForToken(const QString& token) const;

private:
    QJsonObject accountFor(const QString& email);

    QJsonObject m_fixtureAccount;
    QHash<QString, QJsonObject> m_accounts; // by e-mail address
    QHash<QString, QString> m_codes;        // e-mail address -> code
    QHash<QString, QString> m_resetCodes;   // e-mail address -> password reset code
    QHash<QString, int> m_failedAttempts;   // e-mail address -> wrong codes since the code was sent
    QHash<QString, QString> m_sessions;     // token -> e-mail address
    QHash<QString, QByteArray> m_passwords; // e-mail address -> SHA-256 of the password
    struct ProviderCode {
        QString clientID;
        QString redirect;
        QString challenge;
        QString nonce;
    };
    QHash<QString, ProviderCode> m_providerCodes; // the stand-in provider's authorization codes
    QHash<QString, QString> m_idTokens;           // the stand-in provider's ID tokens -> nonce
};

} // namespace palvine::localservice
