#include "tools/localservice/core/Routes.h"

#include "tools/localservice/core/LocalService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <memory>

namespace palvine::localservice {

namespace {

QJsonObject readObject(const QString& fixtureFolder, const QString& name)
{
    return QJsonDocument::fromJson(fixtureBytes(fixtureFolder, QStringLiteral("features/") + name)).object();
}

QJsonObject requestObject(const RecordedRequest& request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Half a second of silence as 16-bit mono WAV at 16 kHz: narration for the bedtime player.
QByteArray silentWave()
{
    constexpr quint32 rate = 16'000;
    return waveFile(QByteArray(rate / 2 * 2, '\0'), rate);
}

void installFeatures(LocalService& service, const QString& fixtureFolder)
{
    const QJsonObject topics = readObject(fixtureFolder, QStringLiteral("chat-topics.json"));
    const QJsonObject opener = readObject(fixtureFolder, QStringLiteral("moment-opener.json"));
    service.route("POST", QStringLiteral("/api/companions/{id}/chat/topics"),
                  [topics, opener](const RecordedRequest& request) {
                      const QJsonObject body = requestObject(request);
                      const bool momentOpen = body.value(QStringLiteral("action")) == QStringLiteral("open") &&
                                              body.contains(QStringLiteral("quote"));
                      return Answer::json(200, momentOpen ? opener : topics);
                  });

    const QJsonObject callStart = readObject(fixtureFolder, QStringLiteral("call-start.json"));
    const QJsonObject callEnd = readObject(fixtureFolder, QStringLiteral("call-end.json"));
    service.route("POST", QStringLiteral("/api/companions/{id}/chat/call"),
                  [callStart, callEnd](const RecordedRequest& request) {
                      const QString action = requestObject(request).value(QStringLiteral("action")).toString();
                      if (action == QLatin1String("start"))
                          return Answer::json(200, callStart);
                      if (action == QLatin1String("end"))
                          return Answer::json(200, callEnd);
                      return Answer::json(400, R"({"error":"unknown_action"})");
                  });

    // The rating as sent is the rating the service now holds.
    service.route("PUT", QStringLiteral("/api/companions/{id}/chat/feedback"), [](const RecordedRequest& request) {
        const QJsonObject body = requestObject(request);
        const QJsonValue value = body.value(QStringLiteral("value"));
        if (!value.isString())
            return Answer::json(200, QJsonObject{{QStringLiteral("feedback"), QJsonValue::Null}});
        QJsonObject mark{{QStringLiteral("value"), value}};
        if (body.contains(QStringLiteral("reason")))
            mark.insert(QStringLiteral("reason"), body.value(QStringLiteral("reason")));
        return Answer::json(200, QJsonObject{{QStringLiteral("feedback"), mark}});
    });

    const QByteArray wave = silentWave();
    service.route("GET", QStringLiteral("/api/native/v1/companions/{id}/bedtime/{story}/audio"),
                  [wave](const RecordedRequest&) { return Answer::bytes(200, wave, "audio/wav"); });

    service.route("DELETE", QStringLiteral("/api/native/v1/companions/{id}/life/notes/{note}"), Answer::noContent());

    const auto like = [](bool liked) {
        return [liked](const RecordedRequest&) {
            return Answer::json(
                200, QJsonObject{{QStringLiteral("liked"), liked}, {QStringLiteral("likes"), liked ? 129 : 128}});
        };
    };
    service.route("PUT", QStringLiteral("/api/explore/{id}/like"), like(true));
    service.route("DELETE", QStringLiteral("/api/explore/{id}/like"), like(false));
}

} // namespace

RouteGroup featuresRoutes()
{
    const auto f = [](const char* method, const char* path, const char* file) {
        return FixtureRoute{method, QString::fromLatin1(path), QStringLiteral("features/") + QLatin1String(file)};
    };
    return {
        {
            // Chat extras.
            f("POST", "/api/companions/{id}/chat/regenerate", "chat-regenerate.json"),
            f("POST", "/api/companions/{id}/memories/pin", "memory.json"),
            f("PATCH", "/api/companions/{id}/memories/{memory}", "memory.json"),
            f("PATCH", "/api/companions/{id}/state", "reply-length.json"),
            f("POST", "/api/native/v1/companions/{id}/messages/{message}/report", "ok.json"),
            // Greetings.
            f("GET", "/api/companions/{id}/greeting", "greeting.json"),
            f("POST", "/api/companions/{id}/greeting", "greeting-posted.json"),
            // Bedtime stories.
            f("POST", "/api/native/v1/companions/{id}/bedtime/story", "bedtime-story.json"),
            // The wish of the day.
            f("GET", "/api/native/v1/companions/{id}/life/today", "life-today.json"),
            f("POST", "/api/native/v1/companions/{id}/life/events", "ok.json"),
            // Weather.
            f("GET", "/api/companions/{id}/weather", "weather.json"),
            // Notes and tasks.
            f("GET", "/api/native/v1/companions/{id}/life/notes", "notes.json"),
            f("POST", "/api/native/v1/companions/{id}/life/notes", "note.json"),
            f("PATCH", "/api/native/v1/companions/{id}/life/notes/{note}", "note.json"),
            f("GET", "/api/companions/{id}/tasks", "tasks.json"),
            // The plaza; the share routes come after "/api/explore/{id}" so that they win over it.
            f("GET", "/api/explore", "plaza-shelf.json"),
            f("GET", "/api/explore/{id}", "plaza-work.json"),
            f("POST", "/api/explore/{id}/report", "ok.json"),
            f("GET", "/api/plaza/blocks", "plaza-blocks.json"),
            f("POST", "/api/plaza/blocks", "ok.json"),
            f("DELETE", "/api/plaza/blocks", "ok.json"),
            f("GET", "/api/explore/share", "plaza-share.json"),
            f("POST", "/api/explore/share", "plaza-share.json"),
            f("DELETE", "/api/explore/share", "plaza-share.json"),
        },
        &installFeatures,
    };
}

} // namespace palvine::localservice
