#include "tools/localservice/core/Fixtures.h"

#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace palvine::localservice {

QString Fixtures::defaultFolder()
{
    return QStringLiteral(PALVINE_LOCALSERVICE_FIXTURES);
}

bool Fixtures::install(LocalService& service, const QString& folder, QString* error)
{
    QList<std::pair<FixtureRoute, Answer>> loaded;
    for (const FixtureRoute& route : fixtureRoutes()) {
        const QString path = QDir(folder).filePath(route.file);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read fixture %1: %2").arg(path, file.errorString());
            return false;
        }
        const QByteArray body = file.readAll();
        if (route.file.endsWith(QStringLiteral(".json"))) {
            QJsonParseError parseError{};
            QJsonDocument::fromJson(body, &parseError);
            if (parseError.error != QJsonParseError::NoError) {
                if (error)
                    *error = QStringLiteral("fixture %1 is not valid JSON: %2").arg(path, parseError.errorString());
                return false;
            }
            loaded.append({route, Answer::json(route.status, body)});
        } else {
            loaded.append({route, Answer::bytes(route.status, body, "application/octet-stream")});
        }
    }
    for (const auto& [route, answer] : loaded)
        service.route(route.method, route.path, answer);
    installComputedRoutes(service, folder);
    return true;
}

} // namespace palvine::localservice
