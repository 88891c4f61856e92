#include "PalvineTransport/Transport/CredentialStore.h"

#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Keychain.h"
#include "Platform/KeychainError.h"

#include <QCoreApplication>
#include <QStringDecoder>

namespace palvine {

// Waits until no other keychain call of the store runs.
class SystemCredentialStore::Turn {
public:
    explicit Turn(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    bool await_ready()
    {
        if (m_state->busy)
            return false;
        m_state->busy = true;
        return true;
    }
    void await_suspend(std::coroutine_handle<> waiting) { m_state->waiting.push_back(waiting); }
    void await_resume() {}

private:
    std::shared_ptr<State> m_state;
};

// Hands the turn to the next waiting call, from the event loop rather than from inside this one.
class SystemCredentialStore::TurnHeld {
public:
    explicit TurnHeld(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    TurnHeld(const TurnHeld&) = delete;
    TurnHeld& operator=(const TurnHeld&) = delete;
    ~TurnHeld()
    {
        if (m_state->waiting.empty()) {
            m_state->busy = false;
            return;
        }
        const std::coroutine_handle<> next = m_state->waiting.front();
        m_state->waiting.pop_front();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
    }

private:
    std::shared_ptr<State> m_state;
};

CredentialStore::~CredentialStore() = default;

SystemCredentialStore::SystemCredentialStore(QString service) : m_service(std::move(service)) {}

QCoro::Task<std::optional<QString>> SystemCredentialStore::load()
{
    // A copy: QCoro's co_return moves from a non-const lvalue.
    if (m_state->token)
        co_return std::optional<QString>(*m_state->token);
    co_return co_await readKeychain(m_state, m_service);
}

QCoro::Task<std::optional<QString>> SystemCredentialStore::readKeychain(std::shared_ptr<State> state, QString service)
{
    co_await Turn(state);
    const TurnHeld held(state);
    // A save asked for while this read waited holds the newer token.
    if (state->token)
        co_return std::optional<QString>(*state->token);
    const quint64 writes = state->writes;
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await Keychain::read(service, account);
    } catch (const KeychainError& error) {
        throw PalvineError::credentialStore(error.status());
    }
    if (state->writes != writes && state->token)
        co_return std::optional<QString>(*state->token);

    std::optional<QString> token;
    if (bytes) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(*bytes);
        if (!decoder.hasError())
            token = text;
    }
    state->token = token;
    co_return token;
}

QCoro::Task<void> SystemCredentialStore::save(std::optional<QString> token)
{
    const auto state = m_state;
    ++state->writes;
    // Memory first: a request built from here on must not carry the token being replaced.
    state->token = token;
    const quint64 write = state->writes;
    try {
        co_await writeKeychain(state, m_service, std::move(token));
    } catch (...) {
        // The keychain decides again at the next load, unless a newer save already spoke.
        if (state->writes == write)
            state->token.reset();
        throw;
    }
}

QCoro::Task<void> SystemCredentialStore::writeKeychain(std::shared_ptr<State> state, QString service,
                                                       std::optional<QString> token)
{
    co_await Turn(state);
    const TurnHeld held(state);
    try {
        if (token) {
            try {
                co_await Keychain::remove(service, account);
            } catch (const KeychainError&) {
                // The add below replaces the secret anyway; its own failure is the one that counts.
            }
            co_await Keychain::write(service, account, token->toUtf8());
        } else {
            co_await Keychain::remove(service, account);
        }
    } catch (const KeychainError& error) {
        throw PalvineError::credentialStore(error.status());
    }
}

} // namespace palvine
