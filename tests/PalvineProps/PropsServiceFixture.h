#pragma once

#include "tests/support/ServiceViewTest.h"
#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/Routes.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace palvine::test {

// A signed-in client against the local service, whose companion has a filmed room with a matte, so
// its props have spots.
class PropsServiceTest : public ServiceViewTest {
protected:
    static QByteArray fixture(const QString& path)
    {
        return localservice::fixtureBytes(localservice::Fixtures::defaultFolder(), path);
    }

    void SetUp() override
    {
        ServiceViewTest::SetUp();
        local.service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                              localservice::Answer::json(200, fixture(QStringLiteral("props/companion-detail.json"))));
        local.service().route("GET", QStringLiteral("/api/native/v1/companions/{id}/life/today"),
                              localservice::Answer::json(200, fixture(QStringLiteral("props/today.json"))));
        signIn();
    }

    // The props record with `key` replaced.
    static QByteArray propsWith(const QString& key, const QJsonValue& value)
    {
        QJsonObject props = QJsonDocument::fromJson(fixture(QStringLiteral("props/props.json"))).object();
        props.insert(key, value);
        return QJsonDocument(props).toJson(QJsonDocument::Compact);
    }

    QList<QJsonObject> bodiesTo(const QByteArray& method, const QByteArray& tail)
    {
        QList<QJsonObject> bodies;
        for (const auto& request : local.service().requests())
            if (request.method == method && request.path.endsWith(tail))
                bodies << QJsonDocument::fromJson(request.body).object();
        return bodies;
    }
};

} // namespace palvine::test
