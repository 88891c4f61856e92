#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <coroutine>
#include <deque>
#include <memory>
#include <optional>

namespace palvine {

// Where the sign-in token is kept. Failures of the store throw PalvineError::credentialStore.
class CredentialStore {
public:
    virtual ~CredentialStore();

    // The stored token, or absent when none is stored.
    virtual QCoro::Task<std::optional<QString>> load() = 0;
    // Replaces the stored token; absent deletes it.
    virtual QCoro::Task<void> save(std::optional<QString> token) = 0;
};

// The token as the secret of one keychain item (Secret Service): service `service`, account "session",
// the token's UTF-8 bytes as the secret. The keychain is read once; afterwards the token is served from
// memory and every save updates both. Keychain calls run one after another in the order they were
// asked for, so the keychain always ends up holding the token of the last save.
class SystemCredentialStore final : public CredentialStore {
public:
    static inline const QString account = QStringLiteral("session");

    explicit SystemCredentialStore(QString service);

    // Bytes that are not UTF-8 read as no token.
    QCoro::Task<std::optional<QString>> load() override;
    // Deletes the item, then adds the new token; after a failed add the old token may be gone. Deleting
    // an item that does not exist is no failure; any other failed delete of `save(nothing)` is one.
    QCoro::Task<void> save(std::optional<QString> token) override;

    const QString& service() const { return m_service; }

private:
    struct State {
        std::optional<std::optional<QString>> token; // outer absent: not read yet
        quint64 writes = 0;
        bool busy = false;
        std::deque<std::coroutine_handle<>> waiting;
    };
    class Turn;
    class TurnHeld;

    static QCoro::Task<std::optional<QString>> readKeychain(std::shared_ptr<State> state, QString service);
    static QCoro::Task<void> writeKeychain(std::shared_ptr<State> state, QString service, std::optional<QString> token);

    QString m_service;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace palvine
