#include "PalvineTransport/Transport/Endpoints/RoomEndpoints.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Meeting/NativeGreeting.h"
#include "PalvineModels/Wardrobe/NativeWelcomeVoice.h"
#include "PalvineTransport/Transport/Endpoints/GreetingEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/EnsureAlive.h"

#include <QRegularExpression>

namespace palvine {

RoomEndpoints PalvineClient::room()
{
    return RoomEndpoints(*this);
}

namespace {

constexpr qint64 welcomeVoiceMaxBytes = 8'388'608;

// An audio file of the service's media route: no query, no second dot, no further segment.
bool isServiceAudioPath(const QString& url)
{
    static const QRegularExpression pattern(QStringLiteral("\\A/api/native/media/[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+\\z"));
    return pattern.match(url).hasMatch();
}

QString companionPath(const QString& companionID, const char* tail)
{
    return QStringLiteral("api/native/v1/companions/") + PalvineClient::pathSegment(companionID) +
           QString::fromLatin1(tail);
}

// The calls are built outside the coroutines: g++ 12 mishandles braced class values inside them.
ServiceCall visitCall(const QString& companionID, const QUuid& requestID)
{
    const JSONValue body(JSONValue::Object{
        {QStringLiteral("client_request_id"), JSONValue(requestID.toString(QUuid::WithoutBraces).toLower())},
        {QStringLiteral("kind"), JSONValue(QStringLiteral("entered"))},
        {QStringLiteral("presented"), JSONValue(true)},
    });
    return ServiceCall{companionPath(companionID, "/visits"), QStringLiteral("POST"), body.data()};
}

ServiceCall voiceCall(const QString& companionID, const QString& text, const std::optional<QString>& receipt)
{
    JSONValue::Object body{{QStringLiteral("text"), JSONValue(text)}};
    if (receipt)
        body.insert(QStringLiteral("receipt"), JSONValue(*receipt));
    return ServiceCall{companionPath(companionID, "/meeting/voice"), QStringLiteral("POST"), JSONValue(body).data()};
}

QCoro::Task<NativeRoomVisit> postVisit(QPointer<PalvineClient> client, QString companionID, QUuid requestID,
                                       CancellationToken token)
{
    ServiceCall call = visitCall(companionID, requestID);
    ensureAlive(client);
    co_return co_await client->send<NativeRoomVisit>(std::move(call), std::move(token));
}

QCoro::Task<QByteArray> fetchWelcomeVoice(QPointer<PalvineClient> client, QString companionID, QString text,
                                          std::optional<QString> receipt, CancellationToken token)
{
    ServiceCall call = voiceCall(companionID, text, receipt);
    ensureAlive(client);
    const NativeWelcomeVoice voice = co_await client->send<NativeWelcomeVoice>(std::move(call), token);
    ensureAlive(client);
    if (!isServiceAudioPath(voice.url))
        throw PalvineError::invalidResponse();
    // An absolute path: it replaces any path of the base address and keeps its origin.
    const QUrl audio = client->configuration().baseURL().resolved(QUrl(voice.url, QUrl::StrictMode));
    if (!audio.isValid() || audio.isRelative())
        throw PalvineError::invalidResponse();
    ServiceRequest built = co_await client->authorizedRequest(voice.url.mid(1), QStringLiteral("GET"));
    ensureAlive(client);
    built.request.setUrl(audio);
    built.request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    co_return co_await client->mediaData(std::move(built), welcomeVoiceMaxBytes, QStringLiteral("audio/"), std::nullopt,
                                         std::move(token));
}

QCoro::Task<std::optional<QString>> fetchFirstLine(QPointer<PalvineClient> client, QString companionID,
                                                   CancellationToken token)
{
    ensureAlive(client);
    const NativeGreeting line = co_await client->greeting().fetch(std::move(companionID), std::move(token));
    co_return line.say;
}

} // namespace

QCoro::Task<NativeRoomVisit> RoomEndpoints::recordVisit(QString companionID, QUuid requestID,
                                                        CancellationToken token) const
{
    return postVisit(m_client, std::move(companionID), requestID, std::move(token));
}

QCoro::Task<QByteArray> RoomEndpoints::welcomeVoice(QString companionID, QString text, std::optional<QString> receipt,
                                                    CancellationToken token) const
{
    return fetchWelcomeVoice(m_client, std::move(companionID), std::move(text), std::move(receipt), std::move(token));
}

QCoro::Task<std::optional<QString>> RoomEndpoints::firstGreetingLine(QString companionID, CancellationToken token) const
{
    return fetchFirstLine(m_client, std::move(companionID), std::move(token));
}

} // namespace palvine
