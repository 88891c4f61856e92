#pragma once

#include <QUrl>

namespace palvine {

// The service's base address and this build's number, with which the service client is made.
class APIConfiguration {
public:
    APIConfiguration(QUrl baseURL, qint64 clientBuild) : m_baseURL(std::move(baseURL)), m_clientBuild(clientBuild) {}

    const QUrl& baseURL() const { return m_baseURL; }
    qint64 clientBuild() const { return m_clientBuild; }

private:
    QUrl m_baseURL;
    qint64 m_clientBuild;
};

} // namespace palvine
