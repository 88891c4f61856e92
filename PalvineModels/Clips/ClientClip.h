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

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields = std::make_tuple(field("sourceSha256", &SpeechMotion::sourceSha256),
                                                   field("idleSourceSha256", &SpeechMotion::idleSourceSha256),
                                                   field("closedWindows", &SpeechMotion::closedWindows),
                                                   field("idleExitWindows", &SpeechMotion::idleExitWindows));
        return fields;
    }
};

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

    static const auto& codingFields()
    {
        using coding::field;
        using C = ClientClip;
        static const auto fields = std::make_tuple(
            field("kind", &C::kind), field("status", &C::status), field("url", &C::url),
            field("durationMs", &C::durationMs), field("hasAudio", &C::hasAudio), field("interrupt", &C::interrupt),
            field("maxWaitMs", &C::maxWaitMs), field("posture", &C::posture), field("transition", &C::transition),
            field("reachMs", &C::reachMs), field("repPoints", &C::repPoints), field("cutPoints", &C::cutPoints),
            field("motionPeaks", &C::motionPeaks), field("motionOnsetMs", &C::motionOnsetMs),
            field("speechMotion", &C::speechMotion), field("camera", &C::camera), field("vocalSpans", &C::vocalSpans),
            field("audioSource", &C::audioSource), field("seamL1", &C::seamL1), field("motion", &C::motion));
        return fields;
    }
};

} // namespace palvine
