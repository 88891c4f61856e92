#pragma once

#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineModels/Playback/CompanionPlaybackPlanning.h"
#include "PalvineModels/Scenes/SceneWalkPlan.h"
#include "PalvineModels/Sound/CompanionSoundCue.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/ManualClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <memory>
#include <stdexcept>

namespace palvine::testing {

struct NotReadyError : std::runtime_error {
    NotReadyError() : std::runtime_error("not ready") {}
};

inline CompanionPlaybackCore::Style testStyle()
{
    CompanionPlaybackCore::Style style;
    style.playingIdle = QString::fromLatin1("shell.actual_footage_here_with_you");
    style.playingClip = QString::fromLatin1("shell.actual_footage");
    style.noClips = QString::fromLatin1("shell.still_image_no_delivered_footage_yet");
    style.idleUnavailable = QString::fromLatin1("shell.video_unavailable_keeping_the_actual_still_frame");
    style.noneLoaded = QString::fromLatin1("shell.still_image_no_loaded_footage_yet");
    style.notReady = [] { return std::make_exception_ptr(NotReadyError()); };
    return style;
}

// Stands in for the companion engine's script host, which is built elsewhere: answers cut plans
// from a function and records what it was asked.
class FakePlanner final : public CompanionPlaybackPlanning {
public:
    std::function<PlaybackCutPlan(const PlaybackCutSource&)> answer = [](const PlaybackCutSource&) {
        return PlaybackCutPlan{QString::fromLatin1("now"), std::nullopt, std::nullopt, std::nullopt};
    };
    QList<PlaybackCutSource> asked;

    QCoro::Task<PlaybackCutPlan> cutPlan(std::optional<PlaybackCutSource> source, qint64) override
    {
        asked.append(source.value_or(PlaybackCutSource()));
        co_return answer(source.value_or(PlaybackCutSource()));
    }
    QCoro::Task<SceneWalkPlan> sceneWalkPlan(ClientScene, bool, bool, bool) override
    {
        throw std::runtime_error("not planned here");
        co_return SceneWalkPlan();
    }
    QCoro::Task<QList<CompanionSoundCue>> soundPlan(QString, ClientClip, QList<JSONValue>) override
    {
        co_return QList<CompanionSoundCue>();
    }
};

// The end of a task started in a test: whether it ended and with which error.
struct Outcome {
    bool done = false;
    std::optional<bool> value;
    std::exception_ptr error;
    bool cancelled() const { return done && isCancellation(error); }
    bool succeeded() const { return done && !error; }
};

inline std::shared_ptr<Outcome> launch(QCoro::Task<void> task)
{
    auto outcome = std::make_shared<Outcome>();
    [](QCoro::Task<void> inner, std::shared_ptr<Outcome> out) -> QCoro::Task<void> {
        try {
            co_await std::move(inner);
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }(std::move(task), outcome);
    return outcome;
}

inline std::shared_ptr<Outcome> launch(QCoro::Task<bool> task)
{
    auto outcome = std::make_shared<Outcome>();
    [](QCoro::Task<bool> inner, std::shared_ptr<Outcome> out) -> QCoro::Task<void> {
        try {
            out->value = co_await std::move(inner);
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }(std::move(task), outcome);
    return outcome;
}

// Runs events and moves a manual clock along with real time until `done` holds or `timeoutMs` pass.
inline bool pump(const std::function<bool()>& done, ManualClock* clock = nullptr, int timeoutMs = 5000,
                 std::chrono::milliseconds step = std::chrono::milliseconds(10))
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (clock)
            clock->advance(step);
        QThread::msleep(2);
    }
    return true;
}

} // namespace palvine::testing
