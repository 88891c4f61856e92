#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace palvine::localservice {

namespace {

void installSharedPhotos(LocalService& service, const QString& fixtureFolder)
{
    // Any listed key answers the fixture portrait; a request without a key is refused.
    const QByteArray portrait = fixtureBytes(fixtureFolder, QStringLiteral("media/portrait.png"));
    service.route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/photo-source"),
                  [portrait](const RecordedRequest& request) {
                      if (!QJsonDocument::fromJson(request.body).object().value(QStringLiteral("key")).isString())
                          return Answer::json(400, R"({"error":"no_key"})");
                      return Answer::bytes(200, portrait, "image/png");
                  });
}

} // namespace

RouteGroup sharedPhotosRoutes()
{
    return {{{"GET", QStringLiteral("/api/native/v1/companions/{id}/life/photo-sources"),
              QStringLiteral("companion/life-photo-sources.json")}},
            &installSharedPhotos};
}

} // namespace palvine::localservice
