#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace palvine {

// Where the sign-in token is kept. Failures of the store throw PalvineError::credentialStore.
class CredentialStore {
public:
    virtual ~CredentialStore();

    // The stored token, or absent when none is stored.
    virtual QCoro::Task<std::optional<QString>> load() = 0;
    // Stores the token; absent deletes it.
    virtual QCoro::Task<void> save(std::optional<QString> token) = 0;
};

// The token as a generic keychain password (account "session") of one service name. The keychain is
// read once; afterwards the token is served from memory and every save updates both.
class SystemCredentialStore final : public CredentialStore {
public:
    explicit SystemCredentialStore(QString service);

    QCoro::Task<std::optional<QString>> load() override;
    QCoro::Task<void> save(std::optional<QString> token) override;

    const QString& service() const { return m_service; }

private:
    struct State {
        std::optional<std::optional<QString>> token; // outer absent: not read yet
        quint64 writes = 0;
    };

    static QCoro::Task<std::optional<QString>> readKeychain(std::shared_ptr<State> state, QString service);

    QString m_service;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace palvine
