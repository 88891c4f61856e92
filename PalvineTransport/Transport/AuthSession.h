#pragma once

#include "PalvineModels/Account/AuthUser.h"
#include "PalvineTransport/Transport/CredentialStore.h"

#include <QObject>
#include <QUuid>

#include <memory>
#include <optional>

namespace palvine {

// The sign-in session as the service client sees it: the token's store, the signed-in user and the
// telemetry generation. The sign-in flow itself (restoring, signing in and out) drives it.
class AuthSession : public QObject {
    Q_OBJECT
public:
    explicit AuthSession(std::shared_ptr<CredentialStore> store, QObject* parent = nullptr);

    CredentialStore& store() const { return *m_store; }

    // The signed-in user; absent when nobody is signed in.
    const std::optional<AuthUser>& user() const { return m_user; }
    void setUser(std::optional<AuthUser> user);

    // Replaced when a sign-in completes and at sign-out; reports of an older generation are dropped.
    QUuid telemetryGeneration() const { return m_telemetryGeneration; }
    void renewTelemetryGeneration() { m_telemetryGeneration = QUuid::createUuid(); }

signals:
    void userChanged();

private:
    std::shared_ptr<CredentialStore> m_store;
    std::optional<AuthUser> m_user;
    QUuid m_telemetryGeneration = QUuid::createUuid();
};

} // namespace palvine
