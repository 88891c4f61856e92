#include "PalvineKit/Companion/StateWriteCoordinator.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "PalvineTransport/Transport/URLError.h"
#include "Platform/Async/CancellationError.h"

#include <QHash>
#include <QTimeZone>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <cmath>

namespace palvine {

// One write as its successor sees it: ended with an answer or an error.
struct StateWriteCoordinator::Write : QObject {
    Q_OBJECT
public:
    CancellationSource source;
    bool done = false;
    std::optional<StateResponse> response;
    std::exception_ptr error;
    // Set when the write failed without reaching the service: the revision it expected still holds.
    std::optional<qint64> untouchedRevision;

    // Successors resume from the event loop, never inside the ending write.
    void finish()
    {
        done = true;
        QTimer::singleShot(0, this, [this] { emit ended(); });
    }

signals:
    void ended();
};

struct StateWriteCoordinator::Core {
    QPointer<PalvineClient> client;
    QString petId;
    std::shared_ptr<Write> tail;
    QHash<QUuid, std::shared_ptr<Write>> pending;
    QUuid generation = QUuid::createUuid();
    qint64 revision = 0;
    bool active = true;
    bool needsRevisionRefresh = false;
    std::optional<QString> externalScene;
    std::optional<JSONValue> externalLook;

    void retire()
    {
        generation = QUuid::createUuid();
        for (const auto& write : std::as_const(pending))
            write->source.cancel();
        pending.clear();
        tail.reset();
    }
};

namespace {

using Write = StateWriteCoordinator::Write;
using Core = StateWriteCoordinator::Core;

// A transfer that never got a connection to the service cannot have changed the companion's state.
bool neverReachedService(const std::exception_ptr& error)
{
    const auto failure = urlError(error);
    if (!failure)
        return false;
    switch (failure->code()) {
    case URLError::badURL:
    case URLError::cannotFindHost:
    case URLError::cannotConnectToHost:
    case URLError::notConnectedToInternet:
    case URLError::secureConnectionFailed:
        return true;
    default:
        return false;
    }
}

std::optional<JSONValue> lookOf(const JSONValue& settings)
{
    if (settings.kind() != JSONValue::Kind::object || settings.object().isEmpty())
        return std::nullopt;
    const auto object = settings.object();
    const auto found = object.constFind(QStringLiteral("look"));
    if (found == object.constEnd())
        return std::nullopt;
    return *found;
}

QString statePath(const QString& petId)
{
    return QStringLiteral("api/native/v1/companions/") + PalvineClient::pathSegment(petId) + QStringLiteral("/state");
}

// Built outside the coroutine: g++ 12 mishandles braced class values inside them.
ServiceCall stateWriteCall(const QString& petId, const QByteArray& body)
{
    return ServiceCall{statePath(petId), QStringLiteral("PATCH"), body};
}

QCoro::Task<void> waitForEnd(std::shared_ptr<Write> write)
{
    if (!write->done)
        co_await qCoro(write.get(), &Write::ended);
}

} // namespace

StateWriteCoordinator::StateWriteCoordinator(PalvineClient* client, QString petId, qint64 revision)
    : m_core(std::make_shared<Core>())
{
    m_core->client = client;
    m_core->petId = std::move(petId);
    m_core->revision = revision;
}

StateWriteCoordinator::~StateWriteCoordinator() = default;

QCoro::Task<StateResponse> StateWriteCoordinator::write(JSONValue::Object body, CancellationToken token)
{
    const std::shared_ptr<Core> core = m_core;
    if (!core->active)
        throw CancellationError();
    // Enqueueing: nothing suspends until the write holds its place.
    const QUuid generation = core->generation;
    const QUuid id = QUuid::createUuid();
    const std::shared_ptr<Write> predecessor = core->tail;
    const bool refresh = core->needsRevisionRefresh;
    core->needsRevisionRefresh = false;
    const std::optional<QString> scene = core->externalScene;
    const std::optional<JSONValue> look = core->externalLook;
    const qint64 revision = core->revision;
    auto self = std::make_shared<Write>();
    core->tail = self;
    core->pending.insert(id, self);
    // The caller's cancellation does not stop the write: only a reset or deactivation does.
    const CancellationToken writeToken = self->source.token();

    std::exception_ptr failure;
    std::optional<qint64> expected;
    if (predecessor)
        co_await waitForEnd(predecessor);
    if (!refresh) {
        if (!predecessor)
            expected = revision;
        else if (predecessor->response)
            expected = predecessor->response->stateRevision;
        else if (predecessor->untouchedRevision)
            expected = predecessor->untouchedRevision;
        else
            failure = predecessor->error;
    } else if (writeToken.isCancelled() || !core->client) {
        failure = std::make_exception_ptr(CancellationError());
    } else {
        const QPointer<PalvineClient> client = core->client;
        std::optional<CompanionDetail> detail;
        try {
            CompanionDetail read = co_await client->companions().detail(core->petId, writeToken);
            detail = std::move(read);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            if (!detail->stateRevision)
                failure = std::make_exception_ptr(PalvineError::invalidResponse());
            else if (!(scene && *scene == detail->pet.sceneId) || lookOf(detail->pet.settings) != look)
                failure = std::make_exception_ptr(PalvineError::server(409, QString()));
            else
                expected = *detail->stateRevision;
        }
    }
    if (!failure && (writeToken.isCancelled() || core->generation != generation || !core->active || !core->client))
        failure = std::make_exception_ptr(CancellationError());
    if (!failure) {
        const QPointer<PalvineClient> client = core->client;
        body.insert(QString::fromLatin1("expected_revision"), JSONValue(*expected));
        const QByteArray encoded = JSONValue(body).data();
        try {
            ServiceCall call = stateWriteCall(core->petId, encoded);
            StateResponse response = co_await client->send<StateResponse>(std::move(call), writeToken);
            self->response = std::move(response);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && neverReachedService(failure))
            self->untouchedRevision = expected;
    }
    self->error = failure;
    self->finish();

    core->pending.remove(id);
    if (failure)
        std::rethrow_exception(failure);
    if (core->generation != generation || token.isCancelled())
        throw CancellationError();
    core->revision = self->response->stateRevision;
    co_return StateResponse(*self->response);
}

QCoro::Task<StateResponse> StateWriteCoordinator::update(std::optional<double> affection,
                                                         std::optional<qint64> touchesToday,
                                                         std::optional<QDateTime> lastSeenAt,
                                                         std::optional<qint64> tzOffsetMinutes, CancellationToken token)
{
    JSONValue::Object body = updateBody(affection, touchesToday, lastSeenAt, tzOffsetMinutes);
    co_return co_await write(std::move(body), std::move(token));
}

JSONValue::Object StateWriteCoordinator::updateBody(std::optional<double> affection, std::optional<qint64> touchesToday,
                                                    std::optional<QDateTime> lastSeenAt,
                                                    std::optional<qint64> tzOffsetMinutes)
{
    JSONValue::Object body;
    if (affection) {
        if (!std::isfinite(*affection))
            throw PalvineError::invalidResponse();
        body.insert(QStringLiteral("affection"), JSONValue(*affection));
    }
    if (touchesToday) {
        if (*touchesToday < 0)
            throw PalvineError::invalidResponse();
        body.insert(QStringLiteral("touches_today"), JSONValue(double(*touchesToday)));
    }
    if (lastSeenAt)
        body.insert(QStringLiteral("last_seen_at"), JSONValue(lastSeenAt->toUTC().toString(Qt::ISODate)));
    if (tzOffsetMinutes) {
        if (*tzOffsetMinutes < -840 || *tzOffsetMinutes > 840)
            throw PalvineError::invalidResponse();
        body.insert(QStringLiteral("settings"), JSONValue(JSONValue::Object{{QStringLiteral("tz_offset_minutes"),
                                                                             JSONValue(double(*tzOffsetMinutes))}}));
    }
    return body;
}

qint64 StateWriteCoordinator::currentOffsetMinutes()
{
    const QDateTime now = QDateTime::currentDateTime();
    return now.offsetFromUtc() / 60;
}

void StateWriteCoordinator::noteExternalChange(QString scene, std::optional<JSONValue> look)
{
    m_core->needsRevisionRefresh = true;
    m_core->externalScene = std::move(scene);
    m_core->externalLook = std::move(look);
}

void StateWriteCoordinator::reset(qint64 revision)
{
    m_core->retire();
    m_core->revision = revision;
    m_core->active = true;
    m_core->needsRevisionRefresh = false;
}

void StateWriteCoordinator::takeRevision(qint64 revision)
{
    if (m_core->pending.isEmpty())
        m_core->revision = revision;
}

void StateWriteCoordinator::deactivate()
{
    m_core->active = false;
    m_core->retire();
}

QCoro::Task<void> StateWriteCoordinator::retire(std::shared_ptr<StateWriteCoordinator> writer,
                                                std::optional<JSONValue::Object> lastWrite)
{
    if (lastWrite) {
        try {
            co_await writer->write(std::move(*lastWrite));
        } catch (...) {
            // Nobody is left to tell.
        }
    }
    writer->deactivate();
}

qint64 StateWriteCoordinator::revision() const
{
    return m_core->revision;
}
bool StateWriteCoordinator::isActive() const
{
    return m_core->active;
}
const QString& StateWriteCoordinator::petId() const
{
    return m_core->petId;
}

} // namespace palvine

#include "StateWriteCoordinator.moc"
