#include "PalvineKit/Places/NativeScenesSession.h"

#include "PalvineKit/Places/NativeRoomTileState.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineModels/Core/NativeCapabilities.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/Clock.h"

namespace palvine {

namespace {

const QString kScenes = QStringLiteral("scenes");
const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");

QMap<QString, QString> localeQuery()
{
    return {{QStringLiteral("locale"), NativeCopy::locale()}};
}

QCoro::Task<JSONValue> fetchScenes(PalvineClient* client, QString petID, CancellationToken token)
{
    const NativeCapabilities capabilities = co_await client->capabilities(token);
    if (capabilities.features.customScenes != true)
        throw PalvineError::invalidResponse();
    co_return co_await client->life().request(petID, kScenes, kGet, std::nullopt, localeQuery(), token);
}

QCoro::Task<void> postScenes(PalvineClient* client, QString petID, JSONValue body, CancellationToken token)
{
    const std::optional<JSONValue> payload = body;
    co_await client->life().request(petID, kScenes, kPost, payload, localeQuery(), token);
}

} // namespace

NativeScenesSession::NativeScenesSession(PalvineClient* client, QString petID, VisitRoom visitRoom, Changed changed,
                                         QObject* parent)
    : QObject(parent), m_client(client), m_petID(std::move(petID)), m_visitRoom(std::move(visitRoom)),
      m_changed(std::move(changed))
{
}

bool NativeScenesSession::supported() const
{
    const JSONValue flag = m_value["supported"];
    return flag.kind() == JSONValue::Kind::boolean && flag.boolean();
}

bool NativeScenesSession::drawingActive() const
{
    for (const JSONValue& task : m_value["rooms"].array()) {
        const QString state = jsonText(task, "state");
        if (state == QLatin1String("drawing") || state == QLatin1String("filming"))
            return true;
    }
    return false;
}

void NativeScenesSession::load()
{
    if (m_busy)
        return;
    m_busy = true;
    emit changed();
    m_load.start([this](TaskRun run) -> QCoro::Task<void> {
        try {
            m_value = co_await run(fetchScenes(m_client, m_petID, run.token()));
            m_error.reset();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!isCancellation(error))
                m_error = nativeErrorNotice(error);
        }
        m_busy = false;
        emit changed();
        watch();
    });
}

bool NativeScenesSession::canDraw(const QString& place)
{
    return !place.trimmed().isEmpty() && place.size() <= maximumPlaceLength;
}

void NativeScenesSession::draw(const QString& place)
{
    if (drawing() || !canDraw(place))
        return;
    JSONValue::Object body;
    body.insert(QStringLiteral("place_text"), JSONValue(place.trimmed()));
    const JSONValue payload(body);
    m_draw.start([this, payload](TaskRun run) -> QCoro::Task<void> {
        try {
            co_await run(postScenes(m_client, m_petID, payload, run.token()));
        } catch (...) {
            // A failed draw says so; the text stays in the field for another try.
            const std::exception_ptr error = std::current_exception();
            if (!isCancellation(error))
                m_error = nativeErrorNotice(error);
            emit changed();
            co_return;
        }
        emit changed();
        load();
    });
    emit changed();
}

void NativeScenesSession::perform(const QString& action, const JSONValue& task, std::optional<QString> plate)
{
    if (m_busy || drawing())
        return;
    m_busy = true;
    JSONValue::Object body;
    body.insert(QStringLiteral("task_id"), task["task_id"]);
    body.insert(QStringLiteral("action"), JSONValue(action));
    if (plate)
        body.insert(QStringLiteral("plate"), JSONValue(*plate));
    const JSONValue payload(body);
    emit changed();
    m_action.start([this, payload](TaskRun run) -> QCoro::Task<void> {
        try {
            co_await run(postScenes(m_client, m_petID, payload, run.token()));
            m_busy = false;
            load();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!isCancellation(error))
                m_error = nativeErrorNotice(error);
            m_busy = false;
        }
        emit changed();
    });
}

void NativeScenesSession::enter(const JSONValue& task)
{
    if (!m_visitRoom)
        return;
    m_busy = true;
    const QString sceneID = jsonText(task, "scene_id");
    emit changed();
    m_action.start([this, sceneID](TaskRun run) -> QCoro::Task<void> {
        try {
            co_await run(m_visitRoom(sceneID));
            if (m_changed)
                co_await run(m_changed());
        } catch (...) {
            // A cancelled entry is silent; other failures show the notice.
            const std::exception_ptr error = std::current_exception();
            if (!isCancellation(error))
                m_error = nativeErrorNotice(error);
        }
        m_busy = false;
        emit changed();
    });
}

void NativeScenesSession::setActive(bool active)
{
    m_active = active;
    watch();
}

void NativeScenesSession::watch()
{
    const bool poll = drawingActive() && m_active;
    if (poll == m_polling)
        return;
    m_polling = poll;
    if (!poll) {
        m_poll.cancel();
        return;
    }
    m_poll.start([this](TaskRun run) -> QCoro::Task<void> {
        const std::shared_ptr<Clock> clock = Clock::shared();
        while (true) {
            co_await run(clock->sleep(std::chrono::duration_cast<Clock::Duration>(pollInterval), run.token()));
            load();
        }
    });
}

} // namespace palvine
