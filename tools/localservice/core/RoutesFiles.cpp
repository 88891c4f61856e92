// Media files, downloads and uploads: media answered with their own types from the fixture folder,
// and multipart uploads answered by a route that reads the parts back.
#include "tools/localservice/core/LocalService.h"
#include "tools/localservice/core/Routes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace palvine::localservice {

namespace {

QByteArray readFixture(const QString& folder, const QString& name)
{
    return fixtureBytes(folder, QStringLiteral("files/") + name);
}

void serveFile(LocalService& service, const QByteArray& method, const QString& path, const QString& folder,
               const QString& name, const QByteArray& contentType)
{
    const QByteArray body = readFixture(folder, name);
    service.route(method, path, Answer::bytes(body.isEmpty() ? 404 : 200, body, contentType));
}

Answer badRequest(const char* reason)
{
    return Answer::json(400, QJsonObject{{QStringLiteral("error"), QString::fromLatin1(reason)}});
}

// Reads a multipart/form-data body: every part needs a Content-Disposition naming it; the one file
// part is named "file" and carries a file name and a Content-Type. Answers 201 with what arrived.
Answer readUpload(const RecordedRequest& request)
{
    const QByteArray contentType = request.header("Content-Type").value_or(QByteArray());
    const QByteArray prefix = "multipart/form-data; boundary=";
    if (!contentType.startsWith(prefix))
        return badRequest("not_multipart");
    const QByteArray boundary = contentType.mid(prefix.size());
    if (boundary.isEmpty())
        return badRequest("no_boundary");
    const QByteArray delimiter = "--" + boundary;
    const QByteArray& body = request.body;
    const QByteArray closing = "\r\n" + delimiter + "--\r\n";
    if (!body.startsWith(delimiter + "\r\n") || !body.endsWith(closing))
        return badRequest("bad_framing");

    QJsonObject fields;
    QJsonObject file;
    QJsonArray order;
    qsizetype position = delimiter.size() + 2;
    const qsizetype end = body.size() - closing.size();
    while (position <= end) {
        const qsizetype headEnd = body.indexOf("\r\n\r\n", position);
        if (headEnd < 0)
            return badRequest("bad_part");
        const QList<QByteArray> headers = body.mid(position, headEnd - position).split('\n');
        const qsizetype contentStart = headEnd + 4;
        // Text parts end at the next delimiter line; the file part runs to the closing delimiter.
        qsizetype contentEnd = body.indexOf("\r\n" + delimiter + "\r\n", contentStart);
        if (contentEnd < 0 || contentEnd > end)
            contentEnd = end;
        QByteArray name;
        std::optional<QByteArray> fileName;
        std::optional<QByteArray> partType;
        for (QByteArray header : headers) {
            header = header.trimmed();
            if (header.startsWith("Content-Disposition: form-data; name=\"")) {
                const QByteArray rest = header.mid(int(sizeof("Content-Disposition: form-data; name=\"")) - 1);
                const qsizetype quote = rest.indexOf('"');
                if (quote < 0)
                    return badRequest("bad_disposition");
                name = rest.left(quote);
                const QByteArray fileMarker = "; filename=\"";
                const qsizetype at = rest.indexOf(fileMarker, quote);
                if (at >= 0 && rest.endsWith('"'))
                    fileName = rest.mid(at + fileMarker.size(), rest.size() - at - fileMarker.size() - 1);
            } else if (header.startsWith("Content-Type: ")) {
                partType = header.mid(14);
            } else if (!header.isEmpty()) {
                return badRequest("unexpected_header");
            }
        }
        if (name.isEmpty())
            return badRequest("unnamed_part");
        const QByteArray content = body.mid(contentStart, contentEnd - contentStart);
        order.append(QString::fromUtf8(name));
        if (fileName) {
            if (name != "file" || !partType)
                return badRequest("bad_file_part");
            file = QJsonObject{{QStringLiteral("name"), QString::fromUtf8(*fileName)},
                               {QStringLiteral("type"), QString::fromUtf8(*partType)},
                               {QStringLiteral("bytes"), double(content.size())}};
        } else {
            fields.insert(QString::fromUtf8(name), QString::fromUtf8(content));
        }
        position = contentEnd + 2 + delimiter.size() + 2;
    }
    if (file.isEmpty())
        return badRequest("no_file");
    // The stored file's address, as the service answers every upload.
    return Answer::json(201, QJsonObject{{QStringLiteral("id"), QStringLiteral("up_1")},
                                         {QStringLiteral("data"),
                                          QJsonObject{{QStringLiteral("url"), QStringLiteral("/uploads/up_1")}}},
                                         {QStringLiteral("fields"), fields},
                                         {QStringLiteral("parts"), order},
                                         {QStringLiteral("file"), file}});
}

void installComputed(LocalService& service, const QString& folder)
{
    serveFile(service, "GET", QStringLiteral("/api/native/v1/account/avatar"), folder, QStringLiteral("avatar.png"),
              "image/png");
    serveFile(service, "GET", QStringLiteral("/api/native/v1/account/export"), folder, QStringLiteral("export.json"),
              "application/json");
    serveFile(service, "GET", QStringLiteral("/api/native/v1/companions/{id}/life/media/{name}"), folder,
              QStringLiteral("line.mp3"), "audio/mpeg");
    serveFile(service, "GET", QStringLiteral("/api/native/v1/companions/{id}/life/line-media"), folder,
              QStringLiteral("line.mp3"), "audio/mpeg");
    serveFile(service, "GET", QStringLiteral("/api/native/v1/companions/{id}/life/skill-media"), folder,
              QStringLiteral("clip.mp4"), "video/mp4");
    serveFile(service, "GET", QStringLiteral("/audio/scenes/cloud-day/morning-piano.mp3"), folder,
              QStringLiteral("line.mp3"), "audio/mpeg");
    serveFile(service, "GET", QStringLiteral("/audio/scenes/moon-night/night-crickets.m4a"), folder,
              QStringLiteral("line.mp3"), "audio/mp4");
    serveFile(service, "GET", QStringLiteral("/api/owner-photos/{id}/image"), folder, QStringLiteral("avatar.png"),
              "image/png");
    serveFile(service, "GET", QStringLiteral("/api/companions/{id}/creations/{cid}/image"), folder,
              QStringLiteral("avatar.png"), "image/png");
    serveFile(service, "GET", QStringLiteral("/api/companions/{id}/shorts/{sid}/poster"), folder,
              QStringLiteral("photo.jpg"), "image/jpeg");
    serveFile(service, "GET", QStringLiteral("/api/companions/{id}/shorts/{sid}/video"), folder,
              QStringLiteral("clip.mp4"), "video/mp4");

    const QByteArray photo = readFixture(folder, QStringLiteral("photo.jpg"));
    const QByteArray song = readFixture(folder, QStringLiteral("line.mp3"));
    service.route("GET", QStringLiteral("/api/native/v1/companions/{id}/attachments/{kind}/{aid}/media"),
                  [photo, song](const RecordedRequest& request) {
                      if (request.pathParameters.value(QStringLiteral("kind")) == QLatin1String("song"))
                          return Answer::bytes(200, song, "audio/mpeg");
                      return Answer::bytes(200, photo, "image/jpeg");
                  });
    service.route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/photo-source"),
                  [photo](const RecordedRequest& request) {
                      if (!request.body.startsWith("{\"key\":"))
                          return badRequest("no_key");
                      return Answer::bytes(200, photo, "image/jpeg");
                  });

    for (const QString& path :
         {QStringLiteral("/api/native/v1/companions/{id}/life/wardrobe-reference"),
          QStringLiteral("/api/native/v1/companions/{id}/life/upload"), QStringLiteral("/api/native/v1/account/upload"),
          QStringLiteral("/api/owner-photos"), QStringLiteral("/api/companions/{id}/creation-refs")})
        service.route("POST", path, readUpload);

    const Answer removed = Answer::noContent();
    service.route("DELETE", QStringLiteral("/api/owner-photos/{id}"), removed);
    service.route("DELETE", QStringLiteral("/api/companions/{id}/creations/{cid}"), removed);
    service.route("DELETE", QStringLiteral("/api/companions/{id}/creation-refs/{rid}"), removed);
}

} // namespace

RouteGroup filesRoutes()
{
    return {
        {
            {"GET", QStringLiteral("/api/native/v1/companions/{id}/attachments/{kind}/{aid}"),
             QStringLiteral("files/attachment-source.json")},
            {"GET", QStringLiteral("/api/owner-photos"), QStringLiteral("files/owner-photos.json")},
            {"POST", QStringLiteral("/api/owner-photos/{id}"), QStringLiteral("files/owner-photo.json")},
            {"GET", QStringLiteral("/api/companions/{id}/creations"), QStringLiteral("files/creations.json")},
            {"POST", QStringLiteral("/api/companions/{id}/creations"), QStringLiteral("files/creation-started.json"),
             202},
            {"GET", QStringLiteral("/api/companions/{id}/creations/{cid}"), QStringLiteral("files/creation.json")},
            {"POST", QStringLiteral("/api/companions/{id}/creations/{cid}/keep"),
             QStringLiteral("files/creation-kept.json")},
            {"GET", QStringLiteral("/api/companions/{id}/shorts"), QStringLiteral("files/shorts.json")},
            {"GET", QStringLiteral("/api/companions/{id}/shorts/plans/{plan}"),
             QStringLiteral("files/shorts-plan.json")},
            {"POST", QStringLiteral("/api/companions/{id}/shorts/plans"), QStringLiteral("files/shorts-plan.json")},
        },
        installComputed,
    };
}

} // namespace palvine::localservice
