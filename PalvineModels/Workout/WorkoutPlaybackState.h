#pragma once

#include "PalvineModels/Clips/ClientScene.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Workout/WorkoutCatalog.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// The state machine a workout's clip playback consults for what to play next: walking out, moves in
// the right posture, getting onto and off stations, hops between spots, and walking home.
struct WorkoutPlaybackState {
    enum class Stage { going, arrived, returning };

    // What the playback must do next.
    struct Step {
        enum class Kind { take, bridge, hold, hop, home };
        Kind kind = Kind::hold;
        QString clip;    // `take` and `bridge`: the clip kind to play
        QString posture; // `bridge`: the posture the companion is in once the clip has played

        static Step take(const QString& clip) { return Step{Kind::take, clip, {}}; }
        static Step bridge(const QString& clip, const QString& posture) { return Step{Kind::bridge, clip, posture}; }
        static Step hold() { return Step{Kind::hold, {}, {}}; }
        static Step hop() { return Step{Kind::hop, {}, {}}; }
        static Step home() { return Step{Kind::home, {}, {}}; }

        bool operator==(const Step&) const = default;
    };

    Stage stage = Stage::going;
    ClientScene origin;
    ClientScene place; // every clip lookup is made in this scene
    QString rest;      // "gym_rest" stands for the rest clip of the current posture's station
    QString want;
    QString posture = QStringLiteral("standing");
    bool ending = false;
    bool hopping = false;
    QMap<QString, WorkoutStation> stations;
    QSet<QString> disabled;

    WorkoutPlaybackState(const ClientScene& origin, const ClientScene& place, const QString& rest,
                         const QMap<QString, WorkoutStation>& stations, const QStringList& disabled);

    // A ready clip of that kind with a non-empty address is in the place's scene.
    bool filmed(const QString& kind) const;

    void arrived();
    void end();
    void request(const QString& kind);
    void nextSpot();
    void landed(const QString& posture);
    void hopped();
    Step next(const std::optional<QString>& current) const;
};

template <> struct coding::EnumCoding<WorkoutPlaybackState::Stage> {
    static constexpr std::array strings{
        std::pair{WorkoutPlaybackState::Stage::going, std::string_view("going")},
        std::pair{WorkoutPlaybackState::Stage::arrived, std::string_view("arrived")},
        std::pair{WorkoutPlaybackState::Stage::returning, std::string_view("returning")},
    };
};

// The scene with its first ready rest clip (an empty address counts) turned into its only idle loop,
// placed first; the scene unchanged without such a clip. Throws when the clip does not re-encode.
ClientScene workoutScene(const ClientScene& scene, const std::optional<QString>& rest);

} // namespace palvine
