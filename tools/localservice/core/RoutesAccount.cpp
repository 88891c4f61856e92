#include "tools/localservice/core/Routes.h"

#include "tools/localservice/core/LocalService.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

namespace palvine::localservice {

namespace {

// A short mono 16-bit WAV of a soft tone, as the voice library's previews are.
QByteArray voiceSample()
{
    constexpr quint32 rate = 16'000;
    constexpr quint32 samples = rate / 4;
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (quint32 i = 0; i < samples; ++i) {
        const qint16 value = qint16(((i / 20) % 2 == 0) ? 1200 : -1200);
        qToLittleEndian(value, pcm.data() + i * 2);
    }
    return waveFile(pcm, rate);
}

void installAccountComputed(LocalService& service, const QString& fixtureFolder)
{
    // Changes echo back over the stored preferences, with the reply's snake-case names.
    const QByteArray stored = fixtureBytes(fixtureFolder, QStringLiteral("account/care-prefs.json"));
    service.route("PATCH", QStringLiteral("/api/care/prefs"), [stored](const RecordedRequest& request) {
        QJsonObject prefs = QJsonDocument::fromJson(stored).object();
        const QJsonObject changes = QJsonDocument::fromJson(request.body).object();
        if (changes.contains(QStringLiteral("emailConsent")))
            prefs.insert(QStringLiteral("email_consent"), changes.value(QStringLiteral("emailConsent")));
        if (changes.contains(QStringLiteral("level")))
            prefs.insert(QStringLiteral("level"), changes.value(QStringLiteral("level")));
        return Answer::json(200, QJsonValue(prefs));
    });

    service.route("DELETE", QStringLiteral("/api/native/v1/devices/{token}"), Answer::noContent());
    service.route("DELETE", QStringLiteral("/api/shares/{id}"), Answer::noContent());
    service.route("POST", QStringLiteral("/api/telemetry/chat-latency"), Answer::noContent());

    const QByteArray portrait = fixtureBytes(fixtureFolder, QStringLiteral("account/creation-portrait.png"));
    const QByteArray voice = voiceSample();
    service.route("POST", QStringLiteral("/api/native/v1/creation/service/media/{kind}"),
                  [portrait, voice](const RecordedRequest& request) {
                      const QString kind = request.pathParameters.value(QStringLiteral("kind"));
                      if (kind == QLatin1String("image"))
                          return Answer::bytes(200, portrait, "image/png");
                      if (kind == QLatin1String("voice"))
                          return Answer::bytes(200, voice, "audio/wav");
                      return Answer::json(404, R"({"error":"unknown_media_kind"})");
                  });
    // The spoken audio of a reply, at an address the service hands out.
    service.route("GET", QStringLiteral("/api/native/v1/replies/{id}/audio"), Answer::bytes(200, voice, "audio/wav"));

    // A coaching reply in three parts, the last one ending the stream.
    service.route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/workout/reply"),
                  Answer::ndjson({R"({"kind":"cheer","text":"That was a strong set!"})",
                                  R"({"kind":"tip","text":"Keep your back straight on the way down."})",
                                  R"({"kind":"summary","reps":12,"end":true})"}));
}

} // namespace

RouteGroup accountRoutes()
{
    return {
        {
            {"POST", QStringLiteral("/api/me/ai-consent"), QStringLiteral("account/ai-consent.json")},
            {"POST", QStringLiteral("/api/user/age-confirm"), QStringLiteral("account/age-confirm.json")},
            {"POST", QStringLiteral("/api/native/v1/account/password"), QStringLiteral("account/password-set.json")},
            {"POST", QStringLiteral("/api/auth/change-password"), QStringLiteral("account/password-changed.json")},
            {"GET", QStringLiteral("/api/care/prefs"), QStringLiteral("account/care-prefs.json")},
            {"GET", QStringLiteral("/api/native/v1/creation/service/voices"),
             QStringLiteral("account/creation-voices.json")},
            {"POST", QStringLiteral("/api/native/v1/creation/service/quick-build"),
             QStringLiteral("account/creation-quick-build.json")},
            {"POST", QStringLiteral("/api/native/v1/creation/service/references"),
             QStringLiteral("account/creation-reference.json")},
        },
        &installAccountComputed,
    };
}

} // namespace palvine::localservice
