#pragma once

#include "PalvineModels/Clips/ClientPack.h"
#include "PalvineModels/Clips/ClientScene.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// One exercise move: the clip kind the playback asks for, and its name as shown.
struct WorkoutMove {
    QString kind;
    QString label;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(WorkoutMove);

// A place the companion can walk to, with the clip kinds that loop there.
struct WorkoutPlace {
    QString id;
    ClientScene scene;
    QStringList loops;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(WorkoutPlace);

// How the companion gets into a posture from standing (`to`), back out (`from`), and rests in it.
struct WorkoutStation {
    QString to;
    QString from;
    QString rest;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(WorkoutStation);

// Everything a guided workout may use for one companion, as the companion engine builds it.
struct WorkoutCatalog {
    QString family;
    bool trainerIsQuenlia = false;
    std::optional<ClientScene> gym;
    QList<WorkoutMove> moves;
    QList<WorkoutPlace> places;
    QMap<QString, WorkoutStation> stations; // by posture name
    QStringList disabled;                   // clip kinds never requested, even when filmed

    // The engine's answer: keys in snake case or as named here, nested scenes and clips included.
    // Throws DecodingError.
    static WorkoutCatalog fromAnswer(const QByteArray& answer)
    {
        return coding::decode<WorkoutCatalog>(answer, coding::wire);
    }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(WorkoutCatalog);

// The question put to the engine's workout catalogue.
struct WorkoutCatalogRequest {
    // The engine script's function that answers it.
    static constexpr const char* scriptFunction = "workoutCatalog";

    QString kit;       // the kit identifier up to its first "@"
    JSONValue pack;    // the companion's pack in snake case, or null
    QString template_; // from the companion's template, empty without one
    QList<JSONValue> exercises;

    // The request for a companion: its base kit and its pack encoded in snake case.
    static WorkoutCatalogRequest make(const QString& kitId, const std::optional<ClientPack>& pack,
                                      const QString& templateText, const QList<JSONValue>& exercises)
    {
        return WorkoutCatalogRequest{kitId.section(u'@', 0, 0),
                                     pack ? coding::encode(*pack, coding::wire) : JSONValue(), templateText, exercises};
    }

    // The call's one argument; the keys are written as named here.
    QByteArray argument() const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(WorkoutCatalogRequest);

inline QByteArray WorkoutCatalogRequest::argument() const
{
    return coding::encodeToBytes(*this, coding::propertyNames);
}

} // namespace palvine
