#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomView/RoomStagePredicates.h"
#include "PalvineMac/Rooms/MacRoomPlayCatalog.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Detach.h"

namespace palvine {
namespace {

// The clip of `kind` is ready: in the playback, or present and ready in a filmed scene.
bool clipReady(const MacAppModel& model, const QString& kind)
{
    if (model.playback() && model.playback()->hasReadyFile(kind))
        return true;
    const std::optional<ClientScene> scene = RoomStagePredicates::filmedScene(model.detail());
    if (!scene)
        return false;
    return std::any_of(scene->clips.begin(), scene->clips.end(), [&](const ClientClip& clip) {
        return clip.kind == kind && clip.status == QLatin1String("ready") && clip.url.has_value();
    });
}

QString currentRoom(const MacAppModel& model)
{
    if (const std::optional<ClientScene> scene = RoomStagePredicates::filmedScene(model.detail()))
        return scene->roomId;
    return model.detail() ? model.detail()->pet.sceneId : QString();
}

} // namespace

bool MacRoomPlayCatalog::away() const
{
    if (!model)
        return false;
    const auto& core = model->playback();
    if (core && (core->isTripAway() || core->isTripTransition()))
        return true;
    if (!model->detail())
        return false;
    const JSONValue trip = model->detail()->pet.settings[QStringLiteral("trip")];
    return trip.kind() != JSONValue::Kind::null;
}

std::optional<QString> MacRoomPlayCatalog::blockReasonKey() const
{
    if (!model || !context)
        return QStringLiteral("play.busy");
    if (mainRoom && away())
        return QStringLiteral("b2.trip_away");
    if (reduceMotion)
        return QStringLiteral("play.reduceMotion");
    const auto& core = model->playback();
    const std::optional<QUuid> owner = core ? core->owner() : std::nullopt;
    if (!owner)
        return QStringLiteral("play.busy");
    if (*owner != context->id())
        return QStringLiteral("play.otherWindow");
    if (model->changingScene())
        return QStringLiteral("play.changingRoom");
    if (mainRoom && model->roomEngine().reactionNotice() == NativeCopy::text("play.preparing"))
        return QStringLiteral("play.preparing");
    if (model->sending() || model->voiceConversationOwner())
        return QStringLiteral("play.speaking");
    if (!core->isActive())
        return QStringLiteral("play.busy");
    return std::nullopt;
}

std::optional<QString> MacRoomPlayCatalog::blockReason() const
{
    const std::optional<QString> key = blockReasonKey();
    if (!key)
        return std::nullopt;
    return NativeCopy::text(*key, NativeCopy::locale());
}

NativeSpacePlay MacRoomPlayCatalog::spacePlay() const
{
    NativeSpacePlay play;
    if (!model)
        return play;
    const std::optional<QString> reason = blockReason();
    const bool isAway = away();
    const auto& core = model->playback();
    play.name = model->selectedCompanionName();
    const RoomEngine& engine = model->roomEngine();
    const NativeRoomList& list = engine.roomList();
    const QString here = currentRoom(*model);
    play.subtitle = engine.currentRoomTitle();

    for (const CompanionAction& action : model->availableActions()) {
        if (!clipReady(*model, action.requires_))
            continue;
        const QString category =
            action.icon == QLatin1String("paw") ? QStringLiteral("touch") : QStringLiteral("activity");
        play.moves.append(NativeSpacePlay::Move::make(action.id, NativeCopy::text(action.label, NativeCopy::locale()),
                                                      action.icon, !reason, reason, action.requires_, false, false,
                                                      category));
    }
    for (const NativeReplyBody::Elsewhere& entry : engine.elsewhereMoves()) {
        const QString room = list.names.value(entry.walk.room, entry.walk.room);
        const QString goRoom =
            NativeCopy::format(QStringLiteral("dex.goRoom"), {{QStringLiteral("room"), room}}, NativeCopy::locale());
        const std::optional<QString> status = mainRoom ? goRoom : reason.value_or(goRoom);
        play.moves.append(NativeSpacePlay::Move::make(entry.id(), entry.title, QStringLiteral("figure.walk"),
                                                      !reason && !isAway, status, entry.walk.kind, false, true,
                                                      QStringLiteral("activity")));
    }
    for (const NativeRoomList::Room& room : list.rooms)
        play.rooms.append({room.id, room.title, room.id == here});
    play.roomsBusy =
        isAway || model->changingScene() || model->sending() || !context || !(core && core->owner() == context->id());
    play.photos = model->privateMediaAvailable();
    const MacRoomPlayCatalog copy = *this;
    play.play = [copy](const QString& id) { copy.play(id); };
    play.enter = [copy](const QString& id) { copy.enter(id); };
    play.life = life;
    play.photo = photo;
    play.conversation = conversation;
    play.memories = memories;
    play.voiceCall = voiceCall;
    play.roomEntries = roomEntries;
    NativePlaySheetEntry account;
    account.id = QStringLiteral("account");
    account.title = NativeCopy::text("header.account");
    account.symbol = QStringLiteral("person");
    account.channel = QStringLiteral("neutral");
    account.end.kind = NativePlaySheetEntry::End::Kind::chevron;
    account.run = settings;
    play.otherEntries = {account};
    play.away = isAway;
    return play;
}

void MacRoomPlayCatalog::play(const QString& id) const
{
    if (!model || !context)
        return;
    const QUuid owner = context->id();
    for (const NativeReplyBody::Elsewhere& entry : model->roomEngine().elsewhereMoves()) {
        if (entry.id() != id)
            continue;
        context->setPlayPresented(false);
        detach(model->roomEngine().playActivity(entry.walk.kind, entry.walk.room, owner));
        return;
    }
    for (const CompanionAction& action : model->availableActions()) {
        if (action.id != id)
            continue;
        context->setPlayPresented(false);
        detach(model->roomEngine().performAction(action, owner));
        return;
    }
}

void MacRoomPlayCatalog::enter(const QString& roomID) const
{
    if (!model)
        return;
    if (std::optional<ClientScene> scene = model->roomEngine().baseScene(roomID))
        detach(model->roomEngine().changeScene(std::move(*scene)));
}

} // namespace palvine
