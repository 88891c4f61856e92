#pragma once

#include "tools/localservice/core/Certificate.h"
#include "tools/localservice/core/LocalService.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>

namespace palvine::test {

// What a request through the loopback service came back with.
struct HttpResult {
    bool finished = false; // false when the hard time-out ended the wait
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QList<QByteArray> reads; // what each readyRead brought, in order

    std::optional<QByteArray> header(const QByteArray& name) const;
};

// Sends one request and runs the event loop until it finishes or the hard time-out passes (then aborts).
HttpResult sendRequest(QNetworkAccessManager& manager, QNetworkRequest request, const QByteArray& method = "GET",
                       const QByteArray& body = {}, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A test with the local service running in-process over HTTPS on 127.0.0.1, an ephemeral port and
// the fixture routes installed; tests add or override routes on `service()`.
class LocalServiceFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    localservice::LocalService& service() { return *m_service; }
    // The service's address with this path ("/api/...") and optional query.
    QUrl url(const QString& pathAndQuery) const;
    // A request to that address whose TLS configuration trusts the run's certificate only.
    QNetworkRequest trustedRequest(const QString& pathAndQuery) const;

    // The certificate made once for the test program's run.
    static const localservice::Certificate& certificate();
    static QSslConfiguration trustingConfiguration();

private:
    std::unique_ptr<localservice::LocalService> m_service;
};

} // namespace palvine::test
