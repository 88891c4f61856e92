#pragma once

#include "PalvineMac/SignIn/NativeGoogleOAuth.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class QNetworkAccessManager;
class QTcpServer;
class QTcpSocket;

namespace palvine {

// One sign-in with Google in the system browser: a listener on a loopback port of this machine takes
// the redirect, the code is exchanged for the ID token at the provider's token address. Answers the
// ID token and the nonce that was sent. Cancel ends the wait. One object serves one attempt.
class NativeGoogleWebSignIn : public QObject {
    Q_OBJECT
public:
    // Opens an address in the person's browser; false when none could be opened.
    using OpenBrowser = std::function<bool(const QUrl&)>;

    // Without an opener the desktop's browser opens; `trusted` adds certificates to the token
    // exchange (tests with a local provider).
    explicit NativeGoogleWebSignIn(OpenBrowser openBrowser = {}, QList<QSslCertificate> trusted = {},
                                   QObject* parent = nullptr);
    ~NativeGoogleWebSignIn() override;

    // Throws NativeGoogleOAuth::Error, or a std::runtime_error for a failed token exchange.
    QCoro::Task<std::pair<QString, QString>> idToken(QString clientID);
    // Ends a running wait as cancelled.
    void cancel();
    bool waiting() const { return m_waiting; }
    // The loopback address the browser is sent back to, while waiting.
    QUrl redirectURI() const { return m_redirect; }

signals:
    // The wait ended: with the redirect's address, or empty with the failure.
    void ended(const QUrl& callback, int failure);

private:
    void readRequest(QTcpSocket* socket);

    OpenBrowser m_openBrowser;
    QList<QSslCertificate> m_trusted;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QTcpServer* m_server = nullptr;
    QUrl m_redirect;
    bool m_waiting = false;
};

} // namespace palvine
