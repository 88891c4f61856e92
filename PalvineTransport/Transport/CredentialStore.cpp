#include "PalvineTransport/Transport/CredentialStore.h"

#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Keychain.h"
#include "Platform/KeychainError.h"

#include <QStringDecoder>

namespace palvine {

namespace {
const QString sessionAccount = QStringLiteral("session");
}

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
    const quint64 writes = state->writes;
    std::optional<QByteArray> bytes;
    try {
        bytes = co_await Keychain::read(service, sessionAccount);
    } catch (const KeychainError& error) {
        throw PalvineError::credentialStore(error.status());
    }
    // A save that finished while the keychain was read holds the newer token.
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
    try {
        if (token)
            co_await Keychain::write(m_service, sessionAccount, token->toUtf8());
        else
            co_await Keychain::remove(m_service, sessionAccount);
    } catch (const KeychainError& error) {
        state->token.reset(); // the keychain decides again at the next load
        throw PalvineError::credentialStore(error.status());
    }
}

} // namespace palvine
