#pragma once

#include "PalvineModels/Core/PalvineError.h"
#include "tests/PalvineTransport/ClientFixture.h"

#include <QJsonDocument>

#include <cstdlib>
#include <ctime>
#include <optional>

#include <string>

namespace palvine::test {

// Sets the process's time zone for the test's duration, as the TZ variable does for any program.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneScope()
    {
        if (m_old)
            qputenv("TZ", *m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    std::optional<QByteArray> m_old;
};

// A client of the local service, with helpers to read what the service received.
class FeaturesFixture : public ClientFixture {
protected:
    // The one request the service received since the last clear; fails the test when there are others.
    localservice::RecordedRequest onlyRequest()
    {
        const auto requests = service().requests();
        EXPECT_EQ(requests.size(), 1);
        return requests.isEmpty() ? localservice::RecordedRequest{} : requests.last();
    }

    // The body as compact JSON with sorted keys, for comparing with an expected text.
    static QByteArray normalised(const QByteArray& json)
    {
        if (json.isEmpty())
            return {};
        return QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact);
    }

    template <typename T> std::exception_ptr failure(QCoro::Task<T> task) { return run(std::move(task)).error; }

    // True when `task` fails with PalvineError::invalidResponse.
    template <typename T> bool refused(QCoro::Task<T> task)
    {
        return isPalvineError(failure(std::move(task)), PalvineError::Kind::invalidResponse);
    }
};

} // namespace palvine::test
