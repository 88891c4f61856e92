#pragma once

#include "PalvineMac/AppModel/MacAppModel.h"

#include <functional>
#include <memory>

namespace palvine {

class CompanionPlaybackCore;
class CompanionPlaybackPlanning;
class SlotPlayerFactory;

// The application's one playback core, made where the session services are made and handed to the
// application model. Its cuts, scene walks and sounds are planned by whatever engine `planner` gives at
// the moment of asking (the open companion's); a question asked while none is open fails as not ready.
class RoomPlayback {
public:
    using PlannerSource = std::function<std::shared_ptr<CompanionPlaybackPlanning>()>;

    // GStreamer slot players unless `players` is given.
    static std::shared_ptr<CompanionPlaybackCore> makeCore(PlannerSource planner,
                                                           std::shared_ptr<SlotPlayerFactory> players = {});

    // The application model with its playback core, planned by the model's open companion.
    struct Model {
        std::unique_ptr<MacAppModel> model;
        std::shared_ptr<CompanionPlaybackCore> core;
    };
    static Model makeModel(MacAppModel::Options options, std::shared_ptr<SlotPlayerFactory> players = {});
};

} // namespace palvine
