#include "tests/support/LocalServiceFixture.h"

#include "tools/localservice/core/Fixtures.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

namespace palvine::test {

std::optional<QByteArray> HttpResult::header(const QByteArray& name) const
{
    for (const auto& entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return std::nullopt;
}

HttpResult sendRequest(QNetworkAccessManager& manager, QNetworkRequest request, const QByteArray& method,
                       const QByteArray& body, std::chrono::milliseconds timeout)
{
    HttpResult result;
    std::unique_ptr<QNetworkReply> reply(method == "GET" ? manager.get(request)
                                                         : manager.sendCustomRequest(request, method, body));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        const QByteArray read = reply->readAll();
        if (!read.isEmpty())
            result.reads.append(read);
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeout);
    if (!reply->isFinished())
        loop.exec();
    result.finished = reply->isFinished();
    if (!result.finished)
        reply->abort();
    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    if (!rest.isEmpty())
        result.reads.append(rest);
    result.body = result.reads.join();
    result.error = reply->error();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.headers = reply->rawHeaderPairs();
    return result;
}

const localservice::Certificate& LocalServiceFixture::certificate()
{
    static QTemporaryDir folder;
    static const std::optional<localservice::Certificate> made = [] {
        QString error;
        auto created = localservice::Certificate::create(folder.path(), &error);
        if (!created)
            qFatal("cannot make the test certificate: %s", qPrintable(error));
        return created;
    }();
    return *made;
}

QSslConfiguration LocalServiceFixture::trustingConfiguration()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({certificate().certificate});
    return configuration;
}

void LocalServiceFixture::SetUp()
{
    m_service = std::make_unique<localservice::LocalService>();
    m_service->useTls(certificate().certificate, certificate().key);
    QString error;
    ASSERT_TRUE(localservice::Fixtures::install(*m_service, localservice::Fixtures::defaultFolder(), &error))
        << error.toStdString();
    ASSERT_NE(m_service->listen(QHostAddress::LocalHost, 0), 0);
}

void LocalServiceFixture::TearDown()
{
    m_service.reset();
}

QUrl LocalServiceFixture::url(const QString& pathAndQuery) const
{
    return m_service->baseUrl().resolved(QUrl(pathAndQuery));
}

QNetworkRequest LocalServiceFixture::trustedRequest(const QString& pathAndQuery) const
{
    QNetworkRequest request(url(pathAndQuery));
    request.setSslConfiguration(trustingConfiguration());
    return request;
}

} // namespace palvine::test
