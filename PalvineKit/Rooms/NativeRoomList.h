#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

namespace palvine {

class LifeRuntime;
class PalvineClient;
struct ClientScene;
struct CompanionDetail;

// The rooms a companion can be in and the names of rooms, places and scenes, computed on the device
// by the life script from the companion's pack and its scenes and places answers.
struct NativeRoomList {
    struct Room {
        QString id;
        QString title;
        std::optional<QString> thumb;
        bool operator==(const Room&) const = default;
    };

    QList<Room> rooms;
    QMap<QString, QString> names;
    JSONValue places; // the places answer as received; null when not fetched or failed

    bool operator==(const NativeRoomList&) const = default;

    // Fetches the scenes and places answers (film packs only) and runs the script with a host of its
    // own; never fails: a failed script gives no rooms and no names.
    static QCoro::Task<NativeRoomList> load(CompanionDetail detail, PalvineClient* client);
    // Throws what the life script host throws.
    static QCoro::Task<NativeRoomList> build(CompanionDetail detail, JSONValue scenes, JSONValue places,
                                             LifeRuntime* runtime);

    // Changes whenever the companion, its scene or its pack's playable footage changes.
    static QString packKey(const std::optional<CompanionDetail>& detail);
    static QString sceneKey(const ClientScene& scene);
    static JSONValue scriptScene(const ClientScene& scene);
    static JSONValue builtInNames();
};

} // namespace palvine
