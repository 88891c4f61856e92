#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// Where a speaking clip's mouth is closed, computed for one particular movie file. The record keeps
// whatever the service sent; the playback decides which windows it trusts.
struct SpeechMotion {
    QString sourceSha256;
    std::optional<QString> idleSourceSha256;
    QList<QList<double>> closedWindows;
    QList<QList<double>> idleExitWindows;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(SpeechMotion);

// One filmed clip of a companion's pack. Readers play only clips whose status is "ready" and whose
// url is present; an absent interrupt reads as "play_through".
struct ClientClip {
    QString kind;
    QString status;
    std::optional<QString> url;
    std::optional<qint64> durationMs;
    std::optional<bool> hasAudio;
    std::optional<QString> interrupt;
    std::optional<qint64> maxWaitMs;
    std::optional<QString> posture;
    std::optional<QString> transition;
    std::optional<qint64> reachMs;
    std::optional<QList<qint64>> repPoints;
    std::optional<QList<qint64>> cutPoints;
    std::optional<QList<qint64>> motionPeaks;
    std::optional<qint64> motionOnsetMs;
    std::optional<SpeechMotion> speechMotion;
    std::optional<JSONValue> camera;
    std::optional<JSONValue> vocalSpans;
    std::optional<QString> audioSource;
    std::optional<double> seamL1;
    std::optional<double> motion;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ClientClip);

} // namespace palvine
