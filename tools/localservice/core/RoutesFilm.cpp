#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace palvine::localservice {

namespace {

const char* const filmKinds[] = {"idle", "touch_head"};

// The stock detail with a pack of one living-room scene; its clip addresses are the service's own.
QByteArray filmedDetail(const QByteArray& stock, const QString& base)
{
    QJsonObject detail = QJsonDocument::fromJson(stock).object();
    QJsonArray clips;
    for (const char* kind : filmKinds) {
        const QString name = QString::fromLatin1(kind);
        clips.append(
            QJsonObject{{"kind", name},
                        {"status", "ready"},
                        {"url", base + QStringLiteral("api/pet-assets/film/") + name + QStringLiteral(".mp4")}});
    }
    const QJsonObject scene{{"id", "living_base"},
                            {"room_id", "living_room"},
                            {"look_id", "base"},
                            {"width", 640},
                            {"height", 360},
                            {"clips", clips},
                            {"zones", QJsonObject{{"head", QJsonArray{0.38, 0.38, 0.24, 0.4}}}}};
    detail.insert("pack", QJsonObject{{"pet", QJsonObject()},
                                      {"hub", QJsonObject{{"width", 640}, {"height", 360}}},
                                      {"clips", QJsonArray()},
                                      {"mode", "film"},
                                      {"scenes", QJsonArray{scene}},
                                      {"interactions", QJsonArray()}});
    return QJsonDocument(detail).toJson(QJsonDocument::Compact);
}

} // namespace

void installFilmPack(LocalService& service, const QString& folder)
{
    const QByteArray stock = fixtureBytes(folder, QStringLiteral("companion-detail.json"));
    service.route("GET", QStringLiteral("/api/native/v1/companions/{id}"), [&service, stock](const RecordedRequest&) {
        return Answer::json(200, filmedDetail(stock, service.baseUrl().toString()));
    });
    for (const char* kind : filmKinds) {
        const QString file = QString::fromLatin1(kind) + QStringLiteral(".mp4");
        const QByteArray clip = fixtureBytes(folder, QStringLiteral("film/") + file);
        // The account's own footage: signed-in requests only.
        service.route("GET", QStringLiteral("/api/pet-assets/film/") + file, [clip](const RecordedRequest& request) {
            if (!request.header("Authorization"))
                return Answer::json(401, R"({"error":"unauthenticated"})");
            return rangedMedia(request, clip, "video/mp4").withHeader("Cache-Control", "private, max-age=86400");
        });
    }
}

} // namespace palvine::localservice
