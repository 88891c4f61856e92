#include "PalvineKit/Rooms/NativeMacRoomsSession.h"

#include "PalvineKit/Places/NativePlaceRequests.h"
#include "PalvineKit/Places/NativeRoomLibrarySection.h"
#include "PalvineKit/Places/NativeRoomTileState.h"
#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/Clock.h"

#include <QTextBoundaryFinder>
#include <memory>

namespace palvine {

namespace {

const QString kLifeMethod = QStringLiteral("c2");
const QString kGet = QStringLiteral("GET");

JSONValue::Array items(const JSONValue& list)
{
    return list["places"].array() + list["walks"].array();
}

JSONValue tilesRequest(const QStringList& ids)
{
    JSONValue::Array array;
    for (const QString& id : ids)
        array << JSONValue(id);
    JSONValue::Object request;
    request.insert(QStringLiteral("op"), JSONValue(QStringLiteral("placeTiles")));
    request.insert(QStringLiteral("ids"), JSONValue(array));
    request.insert(QStringLiteral("locale"), JSONValue(NativeCopy::locale()));
    request.insert(QStringLiteral("names"), builtInRoomNames());
    return JSONValue(request);
}

NativeRoomsTiles readTiles(const JSONValue& answer)
{
    NativeRoomsTiles tiles;
    for (const JSONValue& tile : answer["tiles"].array()) {
        const JSONValue name = tile["name"];
        tiles.insert(jsonText(tile, "id"),
                     {name.isNull() ? std::nullopt : std::optional<QString>(name.string()), jsonText(tile, "thumb")});
    }
    return tiles;
}

QCoro::Task<JSONValue> fetchPlaces(PalvineClient* client, QString petID, CancellationToken token)
{
    if (!companionrequests::isServiceIdentifier(petID))
        throw PalvineError::invalidResponse();
    const QString path = QLatin1String("api/companions/") + petID + QLatin1String("/places");
    co_return co_await client->requestJSON(path, kGet, std::nullopt, {}, token);
}

// The window's warm host, or one made for this call alone.
QCoro::Task<JSONValue> callLife(LifeRuntime* shared, JSONValue input)
{
    std::unique_ptr<LifeRuntime> own;
    if (!shared) {
        own = std::make_unique<LifeRuntime>();
        shared = own.get();
    }
    co_return co_await shared->call(kLifeMethod, input);
}

} // namespace

NativeMacRoomsSession::NativeMacRoomsSession(Inputs inputs, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs))
{
}

QSet<QString> NativeMacRoomsSession::filmingKeys(const JSONValue& list)
{
    QSet<QString> keys;
    for (const JSONValue& item : items(list))
        if (jsonText(item, "state") == QLatin1String("filming"))
            keys.insert(jsonText(item, "scene_id") + u'|' + jsonText(item, "state"));
    return keys;
}

bool NativeMacRoomsSession::finishedFilming(const QSet<QString>& before, const JSONValue& list)
{
    QSet<QString> present;
    for (const JSONValue& item : items(list))
        present.insert(jsonText(item, "scene_id") + u'|' + jsonText(item, "state"));
    for (const QString& key : before)
        if (!present.contains(key))
            return true;
    return false;
}

void NativeMacRoomsSession::reload()
{
    m_load.start([this](TaskRun run) { return load(std::move(run)); });
    emit changed();
}

QCoro::Task<void> NativeMacRoomsSession::load(TaskRun run)
{
    try {
        JSONValue loaded;
        if (m_inputs.seeded)
            loaded = *m_inputs.seeded;
        else
            loaded = co_await run(fetchPlaces(m_inputs.client, m_inputs.petID, run.token()));
        const bool finished = finishedFilming(m_filming, loaded);
        m_filming = filmingKeys(loaded);
        m_list = loaded;
        m_error.reset();
        emit changed();

        QStringList ids = livedIDs();
        for (const JSONValue& item : items(loaded))
            ids << jsonText(item, "scene_id");
        ids.removeDuplicates();
        const JSONValue request = tilesRequest(ids);
        const JSONValue answer = co_await run(callLife(m_inputs.runtime, request));
        NativeRoomsTiles tiles = readTiles(answer);
        for (auto it = m_inputs.seededTiles.begin(); it != m_inputs.seededTiles.end(); ++it)
            tiles.insert(it.key(), it.value());
        m_tiles = tiles;
        emit changed();
        watchFilming();
        const bool report = finished || m_reportChange;
        m_reportChange = false;
        if (report && m_inputs.changed)
            co_await run(m_inputs.changed());
    } catch (...) {
        // Reached only while this load is the newest: a superseded one never resumes.
        const std::exception_ptr error = std::current_exception();
        // A cancelled load may have outlived its session: it touches nothing.
        if (isCancellation(error))
            co_return;
        m_error = nativeErrorNotice(error);
        emit changed();
    }
    watchFilming();
}

void NativeMacRoomsSession::setActive(bool active)
{
    m_active = active;
    watchFilming();
}

void NativeMacRoomsSession::watchFilming()
{
    const bool poll = anyFilming() && m_active && !m_inputs.seeded;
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
            reload();
        }
    });
}

bool NativeMacRoomsSession::anyFilming() const
{
    return !filmingKeys(m_list).isEmpty();
}

QStringList NativeMacRoomsSession::livedIDs() const
{
    QStringList ids;
    for (const NativeMacRoom& room : m_inputs.rooms)
        ids << room.id;
    return ids;
}

QStringList NativeMacRoomsSession::exploreIDs() const
{
    return roomLibraryPlaceIDs(m_list, livedIDs());
}

NativeMacRoomCard NativeMacRoomsSession::card(const NativeMacRoom& room, const QDateTime& now) const
{
    NativeMacRoomCard::Context context;
    context.list = m_list;
    context.tiles = m_tiles;
    context.busy = m_busy;
    context.blocked = m_inputs.enterBlockedMessage.has_value();
    context.now = now;
    context.calendar = NativeWeekCalendar::current();
    return NativeMacRoomCard::make(room, context);
}

QString NativeMacRoomsSession::tileName(const QString& id, const QString& fallback) const
{
    const auto tile = m_tiles.constFind(id);
    if (tile != m_tiles.constEnd() && tile->name)
        return *tile->name;
    return fallback;
}

void NativeMacRoomsSession::openRoom(const NativeMacRoom& room)
{
    if (m_busy || m_inputs.enterBlockedMessage || !room.ready || !m_inputs.enter)
        return;
    m_busy = true;
    m_error.reset();
    emit changed();
    const QString id = room.id;
    m_action.start([this, id](TaskRun run) -> QCoro::Task<void> {
        try {
            co_await run(m_inputs.enter(id));
            if (m_inputs.close)
                m_inputs.close();
        } catch (...) {
            // The session may be gone when the run was cancelled.
            if (!run.isCurrent())
                co_return;
            const std::exception_ptr error = std::current_exception();
            if (!isCancellation(error))
                m_error = nativeErrorNotice(error);
        }
        m_busy = false;
        emit changed();
    });
}

void NativeMacRoomsSession::retryWalk(const NativeMacRoom& room)
{
    if (m_busy)
        return;
    m_busy = true;
    emit changed();
    const QString id = room.id;
    m_action.start([this, id](TaskRun run) -> QCoro::Task<void> {
        try {
            co_await run(retryPlaceWalk(m_inputs.client, m_inputs.petID, id, run.token()));
            m_busy = false;
            reload();
        } catch (...) {
            if (!run.isCurrent())
                co_return;
            m_error = nativeErrorNotice(std::current_exception());
            m_busy = false;
        }
        emit changed();
    });
}

void NativeMacRoomsSession::pickPlace(const QString& id, const QString& name, const std::optional<QString>& thumb)
{
    if (m_busy)
        return;
    if (thumb)
        m_tiles.insert(id, {name, *thumb});
    m_picked = id;
    emit changed();
}

void NativeMacRoomsSession::clearPicked()
{
    m_picked.reset();
    emit changed();
}

std::optional<JSONValue> NativeMacRoomsSession::pickedPlace() const
{
    if (!m_picked)
        return std::nullopt;
    for (const JSONValue& place : m_list["places"].array())
        if (jsonText(place, "scene_id") == *m_picked)
            return place;
    return std::nullopt;
}

void NativeMacRoomsSession::placeDecided(bool confirmed)
{
    clearPicked();
    if (confirmed)
        refreshAfterPlace();
}

void NativeMacRoomsSession::refreshAfterPlace()
{
    m_reportChange = true;
    reload();
}

QString NativeMacRoomsSession::limitCharacters(const QString& text, int limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0) {
        if (++count == limit)
            return text.left(finder.position());
    }
    return text;
}

int NativeMacRoomsSession::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

void NativeMacRoomsSession::setCustom(const QString& text)
{
    const QString limited = limitCharacters(text, customLimit);
    if (limited == m_custom)
        return;
    m_custom = limited;
    emit customChanged();
}

void NativeMacRoomsSession::submitCustom()
{
    const QString trimmed = m_custom.trimmed();
    if (m_busy || trimmed.isEmpty())
        return;
    setCreating(trimmed);
}

void NativeMacRoomsSession::setCreating(std::optional<QString> creating)
{
    m_creating = std::move(creating);
    emit changed();
}

void NativeMacRoomsSession::exitCommand()
{
    if (m_picked) {
        clearPicked();
        return;
    }
    if (!m_busy && m_inputs.close)
        m_inputs.close();
}

} // namespace palvine
