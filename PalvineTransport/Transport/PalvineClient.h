#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Core/APIConfiguration.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Media/NativeResolvedMedia.h"
#include "PalvineTransport/Stores/NativeSessionMemo.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/NetworkSession.h"
#include "PalvineTransport/Transport/ReplySnapshots.h"
#include "PalvineTransport/Transport/ServiceRequest.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/SharedResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace palvine {

class ActivityEndpoints;
class BedtimeEndpoints;
class CatalogueEndpoints;
class ChatEndpoints;
class ChatHistoryEndpoints;
class CompanionEndpoints;
class CreationServiceEndpoints;
class DeletionEndpoints;
class DirectEndpoints;
class EventEndpoints;
class GreetingEndpoints;
class LifeEndpoints;
class MeetingEndpoints;
class NoteEndpoints;
class PlazaEndpoints;
class RoomEndpoints;
class SnapshotEndpoints;
class TaskEndpoints;
class UploadEndpoints;
class UserAccountEndpoints;
class WeatherEndpoints;
class WishEndpoints;
class WorkoutEndpoints;
class NativeEventOutbox;
class MediaCache;
class NativeAccountMedia;
class NativeGameFilmLoader;
class NativeMediaResolver;
struct WishMemory;

// The one client of the online service. Lives on the main thread as long as the application; every
// feature holds the same instance. Operations take a CancellationToken: cancelling ends them with
// CancellationError, which callers treat as silent.
class PalvineClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Certificates to trust beside the system's (the run's own certificate in tests and scripts/run).
        QList<QSslCertificate> trustedCertificates;
        // Monotonic waits and wall-clock stamps; Clock::shared() when absent.
        std::shared_ptr<Clock> clock;
        // The local account's reply snapshots; a NativeSnapshotStore under `localStateRoot` when absent.
        std::shared_ptr<ReplySnapshots> snapshots;
        // The folder of the local account's stores; each store's default folder when absent.
        std::optional<QString> localStateRoot;
    };

    // Answers are read into memory whole; one larger than this fails with PalvineError::oversizedStream.
    static constexpr qint64 maximumAnswerBytes = 32 * 1024 * 1024;
    static constexpr qint64 supportedContract = 1;
    static constexpr double capabilityLifetimeSeconds = 600.0;

    PalvineClient(APIConfiguration configuration, std::shared_ptr<AuthSession> auth, Options options = {},
                  QObject* parent = nullptr);
    ~PalvineClient() override;

    const APIConfiguration& configuration() const { return m_configuration; }
    AuthSession& auth() const { return *m_auth; }
    // The same sign-in, for work that keeps it across awaits.
    const std::shared_ptr<AuthSession>& authSession() const { return m_auth; }
    NetworkSession& session() const { return *m_session; }
    const std::optional<QString>& localAccount() const { return m_localAccount; }
    QUuid localEpoch() const { return m_localEpoch; }
    // Starts a new local epoch: a read still in flight no longer stores its answer as a snapshot.
    void renewLocalEpoch() { m_localEpoch = QUuid::createUuid(); }
    // The local account's reply snapshots; none when they cannot be kept.
    const std::shared_ptr<ReplySnapshots>& snapshots() const { return m_snapshots; }
    const std::shared_ptr<Clock>& clock() const { return m_clock; }
    // The wish of the day as remembered for every account; one for the client's lifetime.
    const std::shared_ptr<WishMemory>& wishMemory() const { return m_wishes; }

    // The address of a service path relative to the base address; throws PalvineError::invalidResponse
    // for a path holding ".." or "://". Characters not allowed in a path are percent-encoded.
    QUrl endpointURL(const QString& path) const;
    void setAgentFeaturesEnabled(bool enabled) { m_agentFeaturesEnabled = enabled; }
    bool agentFeaturesEnabled() const { return m_agentFeaturesEnabled; }

    // Builds a request with the bearer token and the system's headers.
    QCoro::Task<ServiceRequest> authorizedRequest(QString path, QString method, std::optional<QByteArray> body = {},
                                                  QMap<QString, QString> query = {});

    // The one typed send-and-decode routine: sends, retries a GET once after a gateway status or a
    // lost, refused or timed-out connection, maps failures to PalvineError and decodes T from the
    // snake-case wire. A call is built outside coroutines (g++ 12 mishandles braced class values inside).
    template <typename T> QCoro::Task<T> send(ServiceCall call, CancellationToken token = {});

    // Exchanges open-ended JSON; ends as cancelled when the stored token changed during the call.
    QCoro::Task<JSONValue> requestJSON(QString path, QString method, std::optional<JSONValue> body = {},
                                       QMap<QString, QString> query = {}, CancellationToken token = {});

    // The service's capability record: remembered for 600 seconds and shared by concurrent callers.
    QCoro::Task<NativeCapabilities> capabilities(CancellationToken token = {});
    // Forgets the remembered record first.
    QCoro::Task<NativeCapabilities> refreshCapabilities(CancellationToken token = {});
    // A fresh read that is not remembered.
    QCoro::Task<NativeCapabilities> loadCapabilities(CancellationToken token = {});
    QCoro::Task<NativeCapabilities> fetchCapabilities(CancellationToken token = {});

    // Media and file transfers.
    // <endpoints:files>
    // Downloads `request` (prepared by the caller, with or without the token) and answers its bytes:
    // status 200, a media type beginning with `mediaTypePrefix`, at most `maxBytes`. While the signed-in
    // user is the local account the bytes are kept in, and served again from, its saved media under
    // `cacheKey` (the request's address when absent). Ends as cancelled when the local state or the
    // stored token changed meanwhile.
    QCoro::Task<QByteArray> mediaData(ServiceRequest request, qint64 maxBytes, QString mediaTypePrefix,
                                      std::optional<QUrl> cacheKey = {}, CancellationToken token = {});
    // The bytes behind a media address of the service; the token goes only to the own origin's media routes.
    QCoro::Task<QByteArray> protectedMedia(QString reference, CancellationToken token = {});
    QCoro::Task<QByteArray> accountAvatar(CancellationToken token = {});
    // The account's data export as JSON bytes, not decoded.
    QCoro::Task<QByteArray> accountExport(CancellationToken token = {});
    QCoro::Task<struct NativeAttachmentSource> attachmentSource(QString petID, QString kind, QString id,
                                                                CancellationToken token = {});
    QCoro::Task<QByteArray> attachmentMedia(QString petID, QString kind, QString id, CancellationToken token = {});
    // `path` begins with "/" and must be on the list of bundled ambience paths.
    QCoro::Task<QByteArray> bundledAmbience(QString path, CancellationToken token = {});
    QCoro::Task<QByteArray> lifePhotoSource(QString companionID, QString key, CancellationToken token = {});
    QCoro::Task<QByteArray> lifeMedia(QString companionID, QString name, CancellationToken token = {});
    QCoro::Task<QByteArray> lineMedia(QString companionID, QString key, qint64 index, QString category,
                                      CancellationToken token = {});
    // The audio at a service path the caller formed and checked.
    QCoro::Task<QByteArray> audioData(QString path, CancellationToken token = {});
    // The authorized request for a skill-media address of the companion; sends nothing.
    QCoro::Task<ServiceRequest> skillMediaRequest(QString companionID, QString media);
    QCoro::Task<QByteArray> skillMediaData(QString companionID, QString media, CancellationToken token = {});
    // A leased local file of a skill picture (`image`) or clip, from the saved-media cache, downloaded into
    // it first when missing; an account-media address goes to the resolver. Makes the signed-in user the
    // local account when needed.
    QCoro::Task<NativeResolvedMedia> skillMediaFile(QString companionID, QString media, bool image,
                                                    CancellationToken token = {});
    // The local account's saved-poster cache, after making the signed-in user the local account.
    QCoro::Task<std::shared_ptr<MediaCache>> savedPosterCache(CancellationToken token = {});

    // The endpoint groups: each area of the service has its own header and source under Endpoints/, which
    // also defines its accessor here, so a caller includes only the groups it uses.
    TaskEndpoints tasks();
    EventEndpoints events();
    CompanionEndpoints companions();
    PlazaEndpoints plaza();
    NoteEndpoints notes();
    BedtimeEndpoints bedtime();
    ChatEndpoints chat();
    ChatHistoryEndpoints chatHistory();
    UserAccountEndpoints account();
    DeletionEndpoints deletion();
    SnapshotEndpoints cached();
    WeatherEndpoints weather();
    WishEndpoints wishes();
    GreetingEndpoints greeting();
    DirectEndpoints direct();
    MeetingEndpoints meeting();
    UploadEndpoints uploads();
    CreationServiceEndpoints creationService();
    CatalogueEndpoints catalogue();
    ActivityEndpoints activity();
    WorkoutEndpoints workout();
    RoomEndpoints room();
    LifeEndpoints life();

    // The snapshot key rule: the companion list, or one companion.
    static bool isCompanionSnapshotPath(const QString& path);
    // Throws PalvineError::invalidResponse unless `identifier` fills exactly one path segment.
    static QString pathSegment(const QString& identifier);

    // The local account: the signed-in user whose data this computer keeps (snapshots, saved audio and
    // posters, account media). Activation for another user and clearing start a new local epoch.
    static constexpr const char* todayCacheFolder = "palvine-today";
    static constexpr const char* listCacheFolder = "palvine-lists";
    // Does nothing unless `account` is the signed-in user's and not already local; never fails.
    QCoro::Task<void> activateLocalAccount(QString account);
    QCoro::Task<void> clearLocalAccount();
    // Turns the service's media addresses into local files; handed to every feature.
    const NativeMediaResolver& media() const { return *m_media; }
    const std::shared_ptr<MediaCache>& savedMedia() const { return m_savedMedia; }
    const std::shared_ptr<MediaCache>& savedPosters() const { return m_savedPosters; }

private:
    struct Transferred {
        QByteArray body;
        QByteArray authorization;
        QUuid epoch;
    };

    QCoro::Task<Transferred> transfer(QString path, QString method, std::optional<QByteArray> body,
                                      QMap<QString, QString> query, std::optional<double> timeout,
                                      CancellationToken token);
    QCoro::Task<void> keepSnapshot(QUuid epoch, QString method, QString path, QByteArray authorization,
                                   QByteArray body);
    template <typename T> static T decodeReply(const QByteArray& body);

    APIConfiguration m_configuration;
    std::shared_ptr<AuthSession> m_auth;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<ReplySnapshots> m_snapshots;
    NetworkSession* m_session;
    std::optional<QString> m_localAccount;
    QUuid m_localEpoch = QUuid::createUuid();
    bool m_agentFeaturesEnabled = false;

    NativeSessionMemo<NativeCapabilities> m_capabilityMemo{capabilityLifetimeSeconds};

    void setUpLocalStores(const Options& options);
    void invalidateCapabilities();
    std::optional<QString> m_localStateRoot;
    std::shared_ptr<WishMemory> m_wishes;
    std::shared_ptr<NativeAccountMedia> m_accountMedia;
    std::shared_ptr<NativeGameFilmLoader> m_gameFilms;
    std::shared_ptr<NativeMediaResolver> m_media;
    std::shared_ptr<MediaCache> m_savedMedia;
    std::shared_ptr<MediaCache> m_savedPosters;
};

template <typename T> T PalvineClient::decodeReply(const QByteArray& body)
{
    if constexpr (std::is_same_v<T, NoContent>) {
        // No content is success; anything else must still be JSON.
        if (!body.trimmed().isEmpty())
            JSONValue::decode(body);
        return NoContent{};
    } else {
        return coding::decode<T>(body, coding::wire);
    }
}

template <typename T> QCoro::Task<T> PalvineClient::send(ServiceCall call, CancellationToken token)
{
    const Transferred reply =
        co_await transfer(call.path, call.method, std::move(call.body), std::move(call.query), call.timeout, token);
    T value = decodeReply<T>(reply.body);
    co_await keepSnapshot(reply.epoch, call.method, call.path, reply.authorization, reply.body);
    co_return value;
}

} // namespace palvine
