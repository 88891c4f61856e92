#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <optional>

namespace palvine::localservice {

namespace {

QByteArray fixtureBytes(const QString& folder, const QString& name)
{
    QFile file(folder + QStringLiteral("/media/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A strong entity tag of the body, so a repeated request can be answered with 304.
QByteArray entityTag(const QByteArray& body)
{
    return '"' + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().left(16) + '"';
}

// The account's media answer: the body with its tag and freshness, or 304 when the client holds that tag.
Handler cachedMedia(QByteArray body, QByteArray contentType, QByteArray cacheControl)
{
    return [body = std::move(body), contentType = std::move(contentType),
            cacheControl = std::move(cacheControl)](const RecordedRequest& request) {
        const QByteArray tag = entityTag(body);
        if (!request.header("Authorization"))
            return Answer::json(401, R"({"error":"unauthenticated"})");
        if (request.header("If-None-Match") == tag) {
            Answer answer;
            answer.status = 304;
            return answer.withHeader("ETag", tag).withHeader("Cache-Control", cacheControl);
        }
        return Answer::bytes(200, body, contentType).withHeader("ETag", tag).withHeader("Cache-Control", cacheControl);
    };
}

// "bytes=FIRST-" or "bytes=FIRST-LAST" within a body of `total` bytes, as inclusive positions.
std::optional<std::pair<qint64, qint64>> byteRange(const QByteArray& value, qint64 total)
{
    if (!value.startsWith("bytes="))
        return std::nullopt;
    const QList<QByteArray> parts = value.mid(6).split('-');
    if (parts.size() != 2 || parts[0].isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 first = parts[0].toLongLong(&ok);
    if (!ok || first < 0 || first >= total)
        return std::nullopt;
    qint64 last = total - 1;
    if (!parts[1].isEmpty()) {
        last = parts[1].toLongLong(&ok);
        if (!ok || last < first)
            return std::nullopt;
        last = std::min(last, total - 1);
    }
    return std::make_pair(first, last);
}

} // namespace

Answer rangedMedia(const RecordedRequest& request, const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray tag = entityTag(body);
    const std::optional<QByteArray> range = request.header("Range");
    const std::optional<QByteArray> ifRange = request.header("If-Range");
    // A range is honoured only for the file the client holds the start of; else the whole file answers.
    if (!range || (ifRange && *ifRange != tag))
        return Answer::bytes(200, body, contentType).withHeader("ETag", tag).withHeader("Accept-Ranges", "bytes");
    const auto span = byteRange(*range, body.size());
    if (!span) {
        Answer answer = Answer::bytes(416, QByteArray(), contentType);
        return answer.withHeader("Content-Range", "bytes */" + QByteArray::number(body.size()));
    }
    const auto [first, last] = *span;
    return Answer::bytes(206, body.mid(first, last - first + 1), contentType)
        .withHeader("ETag", tag)
        .withHeader("Accept-Ranges", "bytes")
        .withHeader("Content-Range", "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/' +
                                         QByteArray::number(body.size()));
}

namespace {

void install(LocalService& service, const QString& fixtureFolder)
{
    const QByteArray portrait = fixtureBytes(fixtureFolder, QStringLiteral("portrait.png"));
    const QByteArray clip = fixtureBytes(fixtureFolder, QStringLiteral("clip.mp4"));

    // The account's own media behind the service's media paths.
    service.route("GET", QStringLiteral("/api/native/media/{key}"),
                  cachedMedia(portrait, "image/png", "private, max-age=600"));
    service.route("GET", QStringLiteral("/api/pet-assets/{name}"),
                  cachedMedia(clip, "video/mp4", "private, max-age=60"));
    service.route("GET", QStringLiteral("/api/explore/{id}/cover"), cachedMedia(portrait, "image/png", "max-age=300"));
    service.route("GET", QStringLiteral("/api/explore/{id}/clip"), cachedMedia(clip, "video/mp4", "no-store"));

    // The public game films, served without credentials.
    for (const QString& game : {QStringLiteral("rps"), QStringLiteral("workout")}) {
        service.route(
            "GET", QStringLiteral("/videos/") + game + QStringLiteral("/{file}"),
            [clip](const RecordedRequest& request) {
                const QString file = request.pathParameters.value(QStringLiteral("file"));
                if (!file.endsWith(QLatin1String(".mp4")) || file.size() == 4)
                    return Answer::json(404, R"({"error":"not_found"})");
                return Answer::bytes(200, clip, "video/mp4").withHeader("Cache-Control", "public, max-age=86400");
            });
    }

    // Public content served without credentials, as a content host would.
    service.route("GET", QStringLiteral("/cdn/{name}"), [portrait, clip](const RecordedRequest& request) {
        const QString name = request.pathParameters.value(QStringLiteral("name"));
        if (name.endsWith(QLatin1String(".mp4")))
            return rangedMedia(request, clip, "video/mp4").withHeader("Cache-Control", "public, max-age=86400");
        if (name.endsWith(QLatin1String(".png")))
            return Answer::bytes(200, portrait, "image/png").withHeader("Cache-Control", "public, max-age=86400");
        return Answer::json(404, R"({"error":"not_found"})");
    });
}

} // namespace

RouteGroup mediaRoutes()
{
    return {{}, &install};
}

} // namespace palvine::localservice
