#include "tools/localservice/core/Routes.h"

#include "tools/localservice/core/LocalService.h"

namespace palvine::localservice {

namespace {

// A short silent 16-bit mono WAV: enough for a player to accept as the spoken welcome.
QByteArray silentWave()
{
    constexpr quint32 sampleRate = 16'000;
    return waveFile(QByteArray(sampleRate / 10 * 2, '\0'), sampleRate);
}

void installCompanionComputed(LocalService& service, const QString& folder)
{
    // Deletions confirm with 204 and no body.
    service.route("DELETE", QStringLiteral("/api/companions/{id}"), Answer::noContent());
    service.route("DELETE", QStringLiteral("/api/companions/{id}/memories/{memoryID}"), Answer::noContent());

    // The catalogue answers the person family on its own when asked for it.
    const QByteArray all = fixtureBytes(folder, QStringLiteral("companion/catalog.json"));
    const QByteArray people = fixtureBytes(folder, QStringLiteral("companion/catalog-people.json"));
    service.route("GET", QStringLiteral("/api/catalog"), [all, people](const RecordedRequest& request) {
        return Answer::json(200,
                            request.queryValue(QStringLiteral("family")) == QStringLiteral("person") ? people : all);
    });

    service.route("GET", QStringLiteral("/api/native/media/welcome_pet_mochi.wav"),
                  Answer::bytes(200, silentWave(), "audio/wav"));
}

} // namespace

RouteGroup companionRoutes()
{
    const QString c = QStringLiteral("/api/companions/{id}");
    const QString n = QStringLiteral("/api/native/v1/companions/{id}");
    return {
        {
            {"GET", c + QStringLiteral("/memories"), QStringLiteral("companion/memories.json")},
            {"GET", c + QStringLiteral("/progress"), QStringLiteral("companion/preparation.json")},
            {"POST", c + QStringLiteral("/progress"), QStringLiteral("companion/accepted.json"), 202},
            {"POST", c + QStringLiteral("/progress/retry"), QStringLiteral("companion/accepted.json"), 202},
            {"POST", QStringLiteral("/api/companions"), QStringLiteral("companion/adopted.json"), 201},
            {"GET", n + QStringLiteral("/meeting"), QStringLiteral("companion/meeting-day.json")},
            {"POST", n + QStringLiteral("/meeting"), QStringLiteral("companion/meeting-action.json")},
            {"POST", n + QStringLiteral("/meeting/voice"), QStringLiteral("companion/welcome-voice.json")},
            {"POST", n + QStringLiteral("/visits"), QStringLiteral("companion/visit.json")},
            {"POST", c + QStringLiteral("/tasks"), QStringLiteral("companion/task-created.json"), 201},
            {"POST", c + QStringLiteral("/tasks/deliver"), QStringLiteral("companion/accepted.json")},
            {"DELETE", c + QStringLiteral("/tasks/{taskID}"), QStringLiteral("companion/accepted.json")},
            {"GET", n + QStringLiteral("/events"), QStringLiteral("companion/events.json")},
            {"GET", n + QStringLiteral("/events/{eventID}"), QStringLiteral("companion/event.json")},
            {"POST", n + QStringLiteral("/events/{eventID}/read"), QStringLiteral("companion/accepted.json")},
            {"GET", n + QStringLiteral("/life/songs/options"), QStringLiteral("companion/life-songs-options.json")},
            {"GET", n + QStringLiteral("/life/profile"), QStringLiteral("companion/life-profile.json")},
            {"PATCH", n + QStringLiteral("/life/profile"), QStringLiteral("companion/life-profile.json")},
            {"GET", n + QStringLiteral("/life/today"), QStringLiteral("companion/life-today.json")},
        },
        installCompanionComputed,
    };
}

} // namespace palvine::localservice
