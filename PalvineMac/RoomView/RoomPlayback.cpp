#include "PalvineMac/RoomView/RoomPlayback.h"

#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineMedia/Player/GstSlotPlayer.h"
#include "PalvineModels/Playback/CompanionPlaybackPlanning.h"
#include "PalvineModels/Scenes/SceneWalkPlan.h"
#include "PalvineModels/Sound/CompanionSoundCue.h"
#include "PalvineRuntime/CompanionEngine.h"

#include <stdexcept>

namespace palvine {

namespace {

struct PlaybackNotReady : std::runtime_error {
    PlaybackNotReady() : std::runtime_error("the companion's playback is not ready") {}
};

// Asks the engine that is current at each question, so one core serves every companion opened.
class CurrentEnginePlanner final : public CompanionPlaybackPlanning {
public:
    explicit CurrentEnginePlanner(RoomPlayback::PlannerSource source) : m_source(std::move(source)) {}

    QCoro::Task<PlaybackCutPlan> cutPlan(std::optional<PlaybackCutSource> source, qint64 priority) override
    {
        const std::shared_ptr<CompanionPlaybackPlanning> planner = current();
        QCoro::Task<PlaybackCutPlan> plan = planner->cutPlan(std::move(source), priority);
        co_return co_await std::move(plan);
    }

    QCoro::Task<SceneWalkPlan> sceneWalkPlan(ClientScene target, bool exitReady, bool fromEmpty, bool toEmpty) override
    {
        const std::shared_ptr<CompanionPlaybackPlanning> planner = current();
        QCoro::Task<SceneWalkPlan> plan = planner->sceneWalkPlan(std::move(target), exitReady, fromEmpty, toEmpty);
        co_return co_await std::move(plan);
    }

    QCoro::Task<QList<CompanionSoundCue>> soundPlan(QString kit, ClientClip clip,
                                                    QList<JSONValue> interactions) override
    {
        const std::shared_ptr<CompanionPlaybackPlanning> planner = current();
        QCoro::Task<QList<CompanionSoundCue>> plan =
            planner->soundPlan(std::move(kit), std::move(clip), std::move(interactions));
        co_return co_await std::move(plan);
    }

private:
    std::shared_ptr<CompanionPlaybackPlanning> current() const
    {
        std::shared_ptr<CompanionPlaybackPlanning> planner = m_source ? m_source() : nullptr;
        if (!planner)
            throw PlaybackNotReady();
        return planner;
    }

    RoomPlayback::PlannerSource m_source;
};

CompanionPlaybackCore::Style rendererStyle()
{
    CompanionPlaybackCore::Style style;
    style.playingIdle = QStringLiteral("shell.actual_footage_here_with_you");
    style.playingClip = QStringLiteral("shell.actual_footage");
    style.noClips = QStringLiteral("shell.still_image_no_delivered_footage_yet");
    style.idleUnavailable = QStringLiteral("shell.video_unavailable_keeping_the_actual_still_frame");
    style.noneLoaded = QStringLiteral("shell.still_image_no_loaded_footage_yet");
    style.fullLoadOrder = {QStringLiteral("idle"),         QStringLiteral("enter_scene"),
                           QStringLiteral("exit_scene"),   QStringLiteral("blink_lookaround"),
                           QStringLiteral("speak_loop"),   QStringLiteral("react_pet_gentle"),
                           QStringLiteral("happy_excited")};
    style.notReady = [] { return std::make_exception_ptr(PlaybackNotReady()); };
    return style;
}

} // namespace

std::shared_ptr<CompanionPlaybackCore> RoomPlayback::makeCore(PlannerSource planner,
                                                              std::shared_ptr<SlotPlayerFactory> players)
{
    if (!players)
        players = std::make_shared<GstSlotPlayerFactory>();
    return std::make_shared<CompanionPlaybackCore>(std::make_shared<CurrentEnginePlanner>(std::move(planner)),
                                                   rendererStyle(), std::move(players));
}

RoomPlayback::Model RoomPlayback::makeModel(MacAppModel::Options options, std::shared_ptr<SlotPlayerFactory> players)
{
    auto model = std::make_shared<QPointer<MacAppModel>>();
    Model made;
    made.core = makeCore(
        [model]() -> std::shared_ptr<CompanionPlaybackPlanning> { return *model ? (*model)->engine() : nullptr; },
        std::move(players));
    options.playback = made.core;
    made.model = std::make_unique<MacAppModel>(std::move(options));
    *model = made.model.get();
    return made;
}

} // namespace palvine
