#include "PalvineMac/Rooms/MacRoomPlayBlock.h"

#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"

namespace palvine {

std::optional<QString> MacRoomPlayBlock::reasonKey(const Facts& facts)
{
    if (facts.mainRoom && facts.away)
        return QStringLiteral("b2.trip_away");
    if (facts.reduceMotion)
        return QStringLiteral("play.reduceMotion");
    if (!facts.owner)
        return QStringLiteral("play.busy");
    if (*facts.owner != facts.window)
        return QStringLiteral("play.otherWindow");
    if (facts.changingScene)
        return QStringLiteral("play.changingRoom");
    if (facts.mainRoom) {
        if (facts.welcomeVoiceBusy)
            return QStringLiteral("play.speaking");
        if (facts.preparing)
            return QStringLiteral("play.preparing");
    }
    if (facts.sending || facts.voiceConversation)
        return QStringLiteral("play.speaking");
    if (facts.skillsPerforming || !facts.playbackActive)
        return QStringLiteral("play.busy");
    return std::nullopt;
}

bool MacRoomPlayBlock::away(const MacAppModel& model)
{
    if (const std::shared_ptr<CompanionPlayback>& playback = model.playback())
        if (playback->isTripAway() || playback->isTripTransition())
            return true;
    const std::optional<CompanionDetail>& detail = model.detail();
    return detail && !detail->pet.settings[QStringLiteral("trip")].isNull();
}

MacRoomPlayBlock::Facts MacRoomPlayBlock::facts(const MacAppModel& model, const MacWindowContext& context,
                                                bool reduceMotion, bool mainRoom)
{
    Facts facts;
    facts.mainRoom = mainRoom;
    facts.away = away(model);
    facts.reduceMotion = reduceMotion;
    facts.window = context.id();
    if (const std::shared_ptr<CompanionPlayback>& playback = model.playback()) {
        facts.owner = playback->owner();
        facts.playbackActive = playback->isActive();
    }
    facts.changingScene = model.changingScene();
    facts.sending = model.sending();
    facts.voiceConversation = model.voiceConversationOwner().has_value();
    return facts;
}

} // namespace palvine
