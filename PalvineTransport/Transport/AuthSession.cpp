#include "PalvineTransport/Transport/AuthSession.h"

namespace palvine {

AuthSession::AuthSession(std::shared_ptr<CredentialStore> store, QObject* parent)
    : QObject(parent), m_store(std::move(store))
{
}

void AuthSession::setUser(std::optional<AuthUser> user)
{
    m_user = std::move(user);
    emit userChanged();
}

} // namespace palvine
