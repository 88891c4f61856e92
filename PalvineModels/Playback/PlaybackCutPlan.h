#pragma once

#include "PalvineModels/Clips/ClientClip.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// The visible clip as the playback planner sees it when a new clip wants to take over.
struct PlaybackCutSource {
    std::optional<QList<double>> cutPoints;
    double durationMs = 0;
    bool ended = false;
    QString interrupt;
    std::optional<qint64> maxWaitMs;
    std::optional<double> motion;
    double playedMs = 0;

    // The clip's cut points, then its repetition points when it may only be cut at those, sorted
    // ascending with duplicates kept; an interrupt rule that is absent reads as "play_through".
    static PlaybackCutSource fromClip(const ClientClip& clip, double durationMs, double playedMs, bool ended);

    bool operator==(const PlaybackCutSource&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(PlaybackCutSource);

// The planner's answer: "now" or "cut" cut at once, "wait" plays `waitMs` further, any other action
// plays the clip through. `queued` picks the notice shown while waiting; `reason` is not acted on.
struct PlaybackCutPlan {
    QString action;
    std::optional<QString> reason;
    std::optional<double> waitMs;
    std::optional<bool> queued;

    bool operator==(const PlaybackCutPlan&) const = default;

    static const auto& codingFields();

    // The JSON text handed to the engine's "cutPlan": {"source": ..., "priority": 0...2}, property
    // names as keys, "source" left out when there is none. Throws EncodingError for a non-finite number.
    static QByteArray requestText(const std::optional<PlaybackCutSource>& source, qint64 priority);
    // The engine's answer; throws DecodingError when it is not JSON or lacks a string "action".
    static PlaybackCutPlan fromAnswer(const QByteArray& answer);
};
PALVINE_CODING_DECLARE(PlaybackCutPlan);

} // namespace palvine
