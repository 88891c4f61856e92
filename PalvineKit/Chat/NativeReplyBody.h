#pragma once

#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>
#include <variant>

namespace palvine {

class LifeRuntime;

// What the companion does with its body after a reply, and the pure rules that choose it.
namespace NativeReplyBody {

// A wanted action kind and the room where it is available.
struct Walk {
    QString kind;
    QString room;
    bool operator==(const Walk&) const = default;
};

struct Play {
    QString clip;
    bool operator==(const Play&) const = default;
};
struct Sing {
    JSONValue song;
    bool operator==(const Sing& other) const { return song == other.song; }
};
struct StationBack {
    QString station;
    bool operator==(const StationBack&) const = default;
};

using After = std::variant<Play, Sing, StationBack, Walk>;

// An action of the catalogue that waits in another room.
struct Elsewhere {
    Walk walk;
    QString title;
    // "walk.<room>.<kind>"
    QString id() const;
    bool operator==(const Elsewhere&) const = default;
};

std::optional<After> after(const ChatReply& reply, bool stationBack, const std::optional<Walk>& walk);
// Asks the life script; an empty kind, an unusable answer or a failing call is false.
QCoro::Task<bool> stationBack(QString kind, LifeRuntime* runtime);
std::optional<Walk> walk(const QString& kind, const JSONValue& catalog);
QList<Elsewhere> elsewhere(const JSONValue& catalog, const QStringList& rooms);

} // namespace NativeReplyBody

} // namespace palvine
