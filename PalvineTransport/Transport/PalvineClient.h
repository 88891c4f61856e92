#pragma once

#include "PalvineModels/Account/CompanionCollection.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Chat/ChatEvent.h"
#include "PalvineModels/Chat/NativeAgentTurnRequest.h"
#include "PalvineModels/Chat/NativeChatCall.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Core/APIConfiguration.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/ChatEventStream.h"
#include "PalvineTransport/Transport/NetworkSession.h"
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

#include <memory>
#include <optional>
#include <type_traits>

namespace palvine {

// A request to the service as the client built it: the HTTP request with its headers and time-out,
// the method and the body.
struct ServiceRequest {
    QNetworkRequest request;
    QByteArray method;
    std::optional<QByteArray> body;

    QByteArray authorization() const { return request.rawHeader("Authorization"); }
};

// The answer of an endpoint that returns nothing: any 2xx status, with no body (204) or any JSON body.
struct NoContent {};

// Keeps raw service answers per account for use without the network. The store itself belongs to
// the local stores; the client only hands it the answers it may keep.
class ReplySnapshots {
public:
    virtual ~ReplySnapshots();
    // Writes nothing unless the store is active for `account`; never fails toward the caller.
    virtual QCoro::Task<void> save(QByteArray data, QString key, QString account) = 0;
};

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
        std::shared_ptr<ReplySnapshots> snapshots;
    };

    // Answers are read into memory whole; one larger than this fails with PalvineError::oversizedStream.
    static constexpr qint64 maximumAnswerBytes = 32 * 1024 * 1024;
    static constexpr qint64 supportedContract = 1;
    static constexpr double capabilityLifetimeSeconds = 600.0;
    // Names a PEM file of certificates that the client trusts beside the system's.
    static constexpr const char* trustedCertificateVariable = "PALVINE_TRUSTED_CERTIFICATE";

    PalvineClient(APIConfiguration configuration, std::shared_ptr<AuthSession> auth, Options options = {},
                  QObject* parent = nullptr);
    ~PalvineClient() override;

    const APIConfiguration& configuration() const { return m_configuration; }
    AuthSession& auth() const { return *m_auth; }
    NetworkSession& session() const { return *m_session; }
    const std::optional<QString>& localAccount() const { return m_localAccount; }
    QUuid localEpoch() const { return m_localEpoch; }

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
    // snake-case wire. `timeout` in seconds replaces the default 60.
    template <typename T>
    QCoro::Task<T> send(QString path, QString method, std::optional<QByteArray> body = {},
                        QMap<QString, QString> query = {}, std::optional<double> timeout = {},
                        CancellationToken token = {});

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

    // Sends one chat turn; the stream yields the reply's events as they arrive. Dropping the stream
    // cancels the work.
    ChatEventStream streamChat(QString petID, QString text, bool speak, JSONValue snapshot,
                                                std::optional<NativeChatPhoto> photo, bool spoken,
                                                std::optional<NativeAgentTurnRequest> turn);

    // Endpoint operations.
    QCoro::Task<QList<CompanionSummary>> companions(CancellationToken token = {});
    QCoro::Task<CompanionCollection> companionCollection(CancellationToken token = {});
    QCoro::Task<CompanionDetail> companionDetail(QString id, CancellationToken token = {});
    QCoro::Task<void> markWelcomeSeen(QString companionID, CancellationToken token = {});

    // Media and file transfers.
    // <endpoints:files>

    // Companion life, meeting, tasks and events.
    // <endpoints:companion>

    // Account, consent, creation and reports.
    // <endpoints:account>

    // Chat, greetings, bedtime, wishes, weather, notes and plaza.
    // <endpoints:features>

    // The snapshot key rule: the companion list, or one companion.
    static bool isCompanionSnapshotPath(const QString& path);
    // Throws PalvineError::invalidResponse unless `identifier` fills exactly one path segment.
    static QString pathSegment(const QString& identifier);

    // The certificates named by PALVINE_TRUSTED_CERTIFICATE; none when unset or unreadable.
    static QList<QSslCertificate> certificatesFromEnvironment();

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
    template <typename T>
    static T decodeReply(const QByteArray& body);

    static QCoro::Task<void> runChatStream(QPointer<PalvineClient> self, ChatEventStream::Feed feed, QString petID,
                                           QByteArray body, bool agentTurn, bool supportsNotes, QString path);
    static QCoro::Task<NativeCapabilities> loadMemo(QPointer<PalvineClient> self, QUuid generation, QDateTime now,
                                                    CancellationToken token);

    APIConfiguration m_configuration;
    std::shared_ptr<AuthSession> m_auth;
    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<ReplySnapshots> m_snapshots;
    NetworkSession* m_session;
    std::optional<QString> m_localAccount;
    QUuid m_localEpoch = QUuid::createUuid();
    bool m_agentFeaturesEnabled = false;

    // The capability memo.
    struct CapabilityMemo {
        std::optional<std::pair<NativeCapabilities, QDateTime>> cached;
        std::shared_ptr<SharedResult<NativeCapabilities>> pending;
        QUuid generation = QUuid::createUuid();
    } m_capabilityMemo;
};

template <typename T>
T PalvineClient::decodeReply(const QByteArray& body)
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

template <typename T>
QCoro::Task<T> PalvineClient::send(QString path, QString method, std::optional<QByteArray> body,
                                   QMap<QString, QString> query, std::optional<double> timeout,
                                   CancellationToken token)
{
    const Transferred reply = co_await transfer(path, method, std::move(body), std::move(query), timeout, token);
    T value = decodeReply<T>(reply.body);
    co_await keepSnapshot(reply.epoch, method, path, reply.authorization, reply.body);
    co_return value;
}

} // namespace palvine
