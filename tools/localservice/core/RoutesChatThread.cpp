// The chat thread's own endpoints: deleting a photo uploaded for a chat turn that was not sent.

#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace palvine::localservice {

namespace {

void installComputed(LocalService& service, const QString&)
{
    service.route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/upload-delete"),
                  [](const RecordedRequest& request) {
                      const QJsonObject body = QJsonDocument::fromJson(request.body).object();
                      if (!body.value(QStringLiteral("key")).isString())
                          return Answer::json(400, R"({"error":"no_key"})");
                      return Answer::json(200, R"({"ok":true})");
                  });
}

} // namespace

RouteGroup chatThreadRoutes()
{
    return {{}, &installComputed};
}

} // namespace palvine::localservice
