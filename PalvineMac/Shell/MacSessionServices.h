#pragma once

#include "PalvineMac/Shell/AppConfiguration.h"

#include <QList>
#include <QSslCertificate>

#include <memory>

namespace palvine {

class AuthSession;
class MacAppModel;
class MacMainWindowGroup;
class CredentialStore;
class PalvineClient;

// The service client and the signed-in session the shell works with, made from the configuration.
class MacSessionServices {
public:
    // `store` replaces the keychain item named by sessionStoreName() (tests give their own).
    MacSessionServices(AppConfiguration configuration, std::shared_ptr<CredentialStore> store = {},
                       QList<QSslCertificate> trustedCertificates = {});
    ~MacSessionServices();
    MacSessionServices(const MacSessionServices&) = delete;
    MacSessionServices& operator=(const MacSessionServices&) = delete;

    const AppConfiguration& configuration() const { return m_configuration; }
    AuthSession& auth() const { return *m_auth; }
    PalvineClient& client() const { return *m_client; }
    // What the main windows share: the application model over this client, made on first use.
    MacMainWindowGroup& windowGroup();

    // The keychain service of the sign-in token: one per environment, and per service address in
    // personal-team builds, so they never share a token.
    static QString sessionStoreName(const AppConfiguration& configuration, const QString& bundleIdentifier,
                                    bool personalTeam);

private:
    AppConfiguration m_configuration;
    std::shared_ptr<AuthSession> m_auth;
    std::unique_ptr<PalvineClient> m_client;
    std::unique_ptr<MacAppModel> m_model;
    std::unique_ptr<MacMainWindowGroup> m_windowGroup;
};

} // namespace palvine
