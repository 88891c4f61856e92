#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QSet>
#include <QString>

namespace palvine {

// One skill a companion can play in a room, wrapping the service's skill row. Everything is read
// from the row on each access; a malformed row simply reads as empty texts.
struct NativeRoomSkill {
    JSONValue row;

    // "skill." + scene + "." + kind.
    QString id() const;
    // The row's label in the current language.
    QString title() const;
    bool playable() const;
    // The text key of the state line; empty when none is shown.
    QString stateKey() const;

    // The kind without "custom:" and without one trailing "_" plus digits.
    static QString normalizedKind(const QString& kind);
    // The skills that `scene` offers from the payload's "learned", "builtin" and "catalog" lists.
    static QList<NativeRoomSkill> list(const JSONValue& payload, const QString& scene, const QSet<QString>& baseKinds);
    // The catalogue rows that may still be taught in `scene`, unchanged and in order.
    static QList<JSONValue> learnable(const QList<JSONValue>& rows, const QString& scene,
                                      const QSet<QString>& knownKinds);

    bool operator==(const NativeRoomSkill&) const = default;
};

} // namespace palvine
