// Entering a companion's room: the visit record, the spoken welcome and the first greeting line.
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Meeting/NativeGreeting.h"
#include "PalvineModels/Rooms/NativeRoomVisit.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Wardrobe/NativeWelcomeVoice.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/EnsureAlive.h"

#include <QRegularExpression>

namespace palvine {

namespace {

constexpr qint64 welcomeVoiceMaxBytes = 8'388'608;

// An audio file of the service's media route: no query, no second dot, no further segment.
bool isServiceAudioPath(const QString& url)
{
    static const QRegularExpression pattern(QStringLiteral("\\A/api/native/media/[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+\\z"));
    return pattern.match(url).hasMatch();
}

} // namespace

QCoro::Task<NativeRoomVisit> PalvineClient::recordVisit(QString companionID, QUuid requestID, CancellationToken token)
{
    const QString path =
        QStringLiteral("api/native/v1/companions/") + pathSegment(companionID) + QStringLiteral("/visits");
    const JSONValue body(JSONValue::Object{
        {QStringLiteral("client_request_id"), JSONValue(requestID.toString(QUuid::WithoutBraces).toLower())},
        {QStringLiteral("kind"), JSONValue(QStringLiteral("entered"))},
        {QStringLiteral("presented"), JSONValue(true)},
    });
    co_return co_await send<NativeRoomVisit>(path, QStringLiteral("POST"), body.data(), {}, {}, std::move(token));
}

QCoro::Task<QByteArray> PalvineClient::welcomeVoice(QString companionID, QString text, std::optional<QString> receipt,
                                                    CancellationToken token)
{
    const QString path =
        QStringLiteral("api/native/v1/companions/") + pathSegment(companionID) + QStringLiteral("/meeting/voice");
    JSONValue::Object body{{QStringLiteral("text"), JSONValue(text)}};
    if (receipt)
        body.insert(QStringLiteral("receipt"), JSONValue(*receipt));
    const QPointer<PalvineClient> self(this);
    const NativeWelcomeVoice voice =
        co_await send<NativeWelcomeVoice>(path, QStringLiteral("POST"), JSONValue(body).data(), {}, {}, token);
    ensureAlive(self);
    if (!isServiceAudioPath(voice.url))
        throw PalvineError::invalidResponse();
    // An absolute path: it replaces any path of the base address and keeps its origin.
    const QUrl audio = m_configuration.baseURL().resolved(QUrl(voice.url, QUrl::StrictMode));
    if (!audio.isValid() || audio.isRelative())
        throw PalvineError::invalidResponse();
    ServiceRequest built = co_await authorizedRequest(voice.url.mid(1), QStringLiteral("GET"));
    ensureAlive(self);
    built.request.setUrl(audio);
    built.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    co_return co_await mediaData(std::move(built), welcomeVoiceMaxBytes, QStringLiteral("audio/"), std::nullopt,
                                 std::move(token));
}

QCoro::Task<std::optional<QString>> PalvineClient::firstGreetingLine(QString companionID, CancellationToken token)
{
    const NativeGreeting line = co_await greeting().fetch(std::move(companionID), std::move(token));
    co_return line.say;
}

} // namespace palvine
