#include "PalvineKit/Rooms/NativeRoomList.h"

#include "PalvineKit/Places/NativeRoomLibrarySection.h"
#include "PalvineKit/Places/NativeRoomTileState.h"
#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/LifeRuntime.h"
#include "PalvineTransport/Transport/CompanionRequestRules.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QSet>

namespace palvine {

namespace {

const QString kLifeMethod = QStringLiteral("c2");
const QString kGet = QStringLiteral("GET");
const QString kFilm = QStringLiteral("film");

JSONValue orNull(const std::optional<QString>& text)
{
    return text ? JSONValue(*text) : JSONValue();
}

JSONValue roomsRequest(const CompanionDetail& detail, const JSONValue& places)
{
    JSONValue::Array scenes;
    if (detail.pack)
        for (const ClientScene& scene : detail.pack->scenes)
            scenes << NativeRoomList::scriptScene(scene);
    JSONValue::Object pack;
    pack.insert(QStringLiteral("mode"), JSONValue(detail.pack ? detail.pack->mode : kFilm));
    pack.insert(QStringLiteral("clips"), JSONValue(JSONValue::Array()));
    pack.insert(QStringLiteral("scenes"), JSONValue(scenes));
    const JSONValue placeEntries = places["places"];
    JSONValue::Object request;
    request.insert(QStringLiteral("op"), JSONValue(QStringLiteral("rooms")));
    request.insert(QStringLiteral("pack"), JSONValue(pack));
    request.insert(QStringLiteral("places"), placeEntries.isNull() ? JSONValue(JSONValue::Array()) : placeEntries);
    request.insert(QStringLiteral("names"), NativeRoomList::builtInNames());
    request.insert(QStringLiteral("locale"), JSONValue(NativeCopy::locale()));
    request.insert(QStringLiteral("fallback"),
                   JSONValue(NativeCopy::text(QStringLiteral("shell.custom_room"), NativeCopy::locale())));
    return JSONValue(request);
}

JSONValue tilesRequest(const CompanionDetail& detail)
{
    QStringList ids;
    if (detail.pack)
        for (const ClientScene& scene : detail.pack->scenes)
            if (scene.lookId == QLatin1String("base") && !ids.contains(scene.roomId))
                ids << scene.roomId;
    ids.sort();
    JSONValue::Array array;
    for (const QString& id : std::as_const(ids))
        array << JSONValue(id);
    JSONValue::Object request;
    request.insert(QStringLiteral("op"), JSONValue(QStringLiteral("placeTiles")));
    request.insert(QStringLiteral("ids"), JSONValue(array));
    request.insert(QStringLiteral("locale"), JSONValue(NativeCopy::locale()));
    request.insert(QStringLiteral("names"), NativeRoomList::builtInNames());
    return JSONValue(request);
}

QList<NativeRoomList::Room> readRooms(const JSONValue& answer)
{
    QList<NativeRoomList::Room> rooms;
    for (const JSONValue& element : answer["rooms"].array()) {
        NativeRoomList::Room room{jsonText(element, "id"), jsonText(element, "title"), std::nullopt};
        const JSONValue thumb = element["thumb"];
        if (!thumb.isNull())
            room.thumb = thumb.string(); // a value of another kind reads as the empty text
        rooms << room;
    }
    return rooms;
}

QMap<QString, QString> readNames(const JSONValue& tiles, const JSONValue& scenes,
                                 const QList<NativeRoomList::Room>& rooms)
{
    QMap<QString, QString> names;
    for (const JSONValue& tile : tiles["tiles"].array()) {
        const QString name = jsonText(tile, "name");
        if (!name.isEmpty())
            names.insert(jsonText(tile, "id"), name);
    }
    for (const JSONValue& room : scenes["rooms"].array()) {
        const QString text = jsonText(room, "place_text");
        if (!text.isEmpty())
            names.insert(jsonText(room, "scene_id"), text);
    }
    for (const NativeRoomList::Room& room : rooms)
        names.insert(room.id, room.title);
    return names;
}

// A failed request reads as null, as the list's rules ask; an identifier that could leave its path
// segment is refused before anything is sent.
QCoro::Task<JSONValue> optionalAnswer(PalvineClient* client, QString path)
{
    try {
        co_return co_await client->requestJSON(path, kGet);
    } catch (...) {
        co_return JSONValue();
    }
}

QString companionPath(const QString& id, const char* tail)
{
    return QStringLiteral("api/companions/") + id + QString::fromLatin1(tail);
}

} // namespace

QCoro::Task<NativeRoomList> NativeRoomList::load(CompanionDetail detail, PalvineClient* client)
{
    const QString id = detail.pet.id;
    JSONValue scenes;
    JSONValue places;
    const bool film = detail.pack && detail.pack->mode == kFilm;
    if (film && companionrequests::isServiceIdentifier(id)) {
        QCoro::Task<JSONValue> scenesTask = optionalAnswer(client, companionPath(id, "/scenes"));
        QCoro::Task<JSONValue> placesTask = optionalAnswer(client, companionPath(id, "/places"));
        scenes = co_await std::move(scenesTask);
        places = co_await std::move(placesTask);
    }
    LifeRuntime runtime;
    try {
        co_return co_await build(detail, scenes, places, &runtime);
    } catch (...) {
        if (isCancellation(std::current_exception()))
            co_return NativeRoomList{};
    }
    co_return NativeRoomList{{}, {}, places};
}

QCoro::Task<NativeRoomList> NativeRoomList::build(CompanionDetail detail, JSONValue scenes, JSONValue places,
                                                  LifeRuntime* runtime)
{
    const JSONValue roomsInput = roomsRequest(detail, places);
    const JSONValue roomsAnswer = co_await runtime->call(kLifeMethod, roomsInput);
    const QList<Room> rooms = readRooms(roomsAnswer);
    const JSONValue tilesInput = tilesRequest(detail);
    const JSONValue tilesAnswer = co_await runtime->call(kLifeMethod, tilesInput);
    NativeRoomList list{rooms, readNames(tilesAnswer, scenes, rooms), places};
    co_return list;
}

QString NativeRoomList::sceneKey(const ClientScene& scene)
{
    qsizetype ready = 0;
    for (const ClientClip& clip : scene.clips)
        if (clip.status == QLatin1String("ready") && clip.url)
            ++ready;
    return scene.id + u':' + QString::number(ready) + (scene.emptyKeyframeUrl ? QStringLiteral("e") : QString());
}

QString NativeRoomList::packKey(const std::optional<CompanionDetail>& detail)
{
    if (!detail)
        return {};
    QStringList parts{detail->pet.id, detail->pet.sceneId};
    if (detail->pack)
        for (const ClientScene& scene : detail->pack->scenes)
            parts << sceneKey(scene);
    return parts.join(u'|');
}

JSONValue NativeRoomList::scriptScene(const ClientScene& scene)
{
    JSONValue::Array clips;
    for (const ClientClip& clip : scene.clips) {
        JSONValue::Object object;
        object.insert(QStringLiteral("kind"), JSONValue(clip.kind));
        object.insert(QStringLiteral("status"), JSONValue(clip.status));
        object.insert(QStringLiteral("url"), orNull(clip.url));
        clips << JSONValue(object);
    }
    JSONValue::Object object;
    object.insert(QStringLiteral("id"), JSONValue(scene.id));
    object.insert(QStringLiteral("room_id"), JSONValue(scene.roomId));
    object.insert(QStringLiteral("look_id"), JSONValue(scene.lookId));
    object.insert(QStringLiteral("keyframe_url"), orNull(scene.keyframeUrl));
    object.insert(QStringLiteral("empty_keyframe_url"), orNull(scene.emptyKeyframeUrl));
    object.insert(QStringLiteral("clips"), JSONValue(clips));
    return JSONValue(object);
}

JSONValue NativeRoomList::builtInNames()
{
    return builtInRoomNames();
}

} // namespace palvine
