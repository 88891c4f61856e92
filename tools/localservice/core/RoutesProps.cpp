// A companion's props and its day: the props record, the bond progress and the gift pictures.
#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QRegularExpression>

namespace palvine::localservice {

namespace {

void install(LocalService& service, const QString& fixtureFolder)
{
    // Pictures of the props and keepsakes, drawn for these fixtures.
    service.route("GET", QStringLiteral("/props-media/{name}"), [fixtureFolder](const RecordedRequest& request) {
        const QString name = request.pathParameters.value(QStringLiteral("name"));
        static const QRegularExpression safe(QStringLiteral("\\A[a-z]+\\.(svg|png)\\z"));
        const QByteArray body = safe.match(name).hasMatch()
                                    ? fixtureBytes(fixtureFolder, QStringLiteral("props/media/") + name)
                                    : QByteArray();
        if (body.isEmpty())
            return Answer::json(404, R"({"error":"not_found"})");
        const QByteArray type = name.endsWith(QLatin1String(".svg")) ? "image/svg+xml" : "image/png";
        return Answer::bytes(200, body, type);
    });
}

} // namespace

RouteGroup propsRoutes()
{
    const QString n = QStringLiteral("/api/native/v1/companions/{id}");
    return {
        {
            {"GET", n + QStringLiteral("/life/props"), QStringLiteral("props/props.json")},
            {"GET", n + QStringLiteral("/life/progress"), QStringLiteral("props/progress.json")},
        },
        &install,
    };
}

} // namespace palvine::localservice
