#include "PalvineMac/SignIn/NativeGoogleWebSignIn.h"

#include <QCoroSignal>
#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>

#include <stdexcept>

namespace palvine {

namespace {

constexpr int noFailure = -1;
// A request line and its headers; a browser's redirect is far below this.
constexpr qsizetype maximumRequestBytes = 16 * 1024;

QByteArray page(const char* status, const char* text)
{
    const QByteArray body = QByteArray("<!doctype html><meta charset=utf-8><title>Palvine</title><p>") + text;
    return QByteArray("HTTP/1.1 ") + status +
           "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nConnection: close\r\n"
           "Content-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace

NativeGoogleWebSignIn::NativeGoogleWebSignIn(OpenBrowser openBrowser, QList<QSslCertificate> trusted, QObject* parent)
    : QObject(parent), m_openBrowser(std::move(openBrowser)), m_trusted(std::move(trusted)),
      m_network(std::make_unique<QNetworkAccessManager>())
{
    if (!m_openBrowser)
        m_openBrowser = [](const QUrl& address) { return QDesktopServices::openUrl(address); };
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

NativeGoogleWebSignIn::~NativeGoogleWebSignIn()
{
    cancel();
}

void NativeGoogleWebSignIn::cancel()
{
    if (m_waiting)
        emit ended(QUrl(), static_cast<int>(NativeGoogleOAuth::Failure::canceled));
}

void NativeGoogleWebSignIn::readRequest(QTcpSocket* socket)
{
    // The request stays in the socket's buffer until its headers are complete.
    const QByteArray buffer = socket->peek(socket->bytesAvailable());
    if (buffer.size() > maximumRequestBytes) {
        socket->abort();
        return;
    }
    if (!buffer.contains("\r\n\r\n"))
        return;
    socket->readAll();
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    // Only the redirect's own path ends the wait; anything else (a favicon) is answered and ignored.
    const QUrl target =
        requestLine.size() == 3 && requestLine[0] == "GET"
            ? QUrl::fromEncoded(m_redirect.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery) + requestLine[1])
            : QUrl();
    if (!m_waiting || !target.isValid() || target.path() != NativeGoogleOAuth::redirectPath) {
        socket->write(page("404 Not Found", "Not found."));
        socket->disconnectFromHost();
        return;
    }
    socket->write(page("200 OK", "You can close this window and go back to Palvine."));
    socket->disconnectFromHost();
    emit ended(target, noFailure);
}

QCoro::Task<std::pair<QString, QString>> NativeGoogleWebSignIn::idToken(QString clientID)
{
    if (!NativeGoogleOAuth::callbackScheme(clientID) || m_waiting)
        throw NativeGoogleOAuth::Error(NativeGoogleOAuth::Failure::refused);
    const QPointer<NativeGoogleWebSignIn> self(this);
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        throw NativeGoogleOAuth::Error(NativeGoogleOAuth::Failure::refused);
    m_redirect = QUrl(
        QString::fromLatin1("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(NativeGoogleOAuth::redirectPath));
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    const NativeGoogleOAuth oauth(clientID, m_redirect);
    const NativeGoogleOAuth::Endpoints endpoints = NativeGoogleOAuth::endpoints();
    m_waiting = true;
    if (!m_openBrowser(oauth.authorizationURL(endpoints.authorization))) {
        m_waiting = false;
        throw NativeGoogleOAuth::Error(NativeGoogleOAuth::Failure::refused);
    }
    const auto [callback, failure] = co_await qCoro(this, &NativeGoogleWebSignIn::ended);
    if (!self)
        throw NativeGoogleOAuth::Error(NativeGoogleOAuth::Failure::canceled);
    m_waiting = false;
    m_server->close();
    if (failure != noFailure)
        throw NativeGoogleOAuth::Error(static_cast<NativeGoogleOAuth::Failure>(failure));
    const QString code = oauth.authorizationCode(callback);

    QNetworkRequest request = oauth.tokenRequest(endpoints.token);
    if (!m_trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(ssl.caCertificates() + m_trusted);
        request.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = m_network->post(request, oauth.tokenBody(code));
    co_await qCoro(reply, &QNetworkReply::finished);
    reply->deleteLater();
    if (!self)
        throw NativeGoogleOAuth::Error(NativeGoogleOAuth::Failure::canceled);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && status == 0)
        throw std::runtime_error(reply->errorString().toStdString());
    if (status != 200)
        throw NativeGoogleOAuth::Error(NativeGoogleOAuth::Failure::refused);
    const QString token = NativeGoogleOAuth::idToken(reply->readAll());
    co_return std::pair<QString, QString>(token, oauth.nonce);
}

} // namespace palvine
