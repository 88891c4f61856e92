#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomEngine/SceneMedia.h"
#include "PalvineModels/Meeting/NativeGreeting.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/CompanionEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/GreetingEndpoints.h"
#include "PalvineTransport/Transport/Endpoints/SnapshotEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/TaskGroup.h"

namespace palvine {

namespace {

QCoro::Task<void> prefetchQuietly(std::shared_ptr<SceneMedia> media, QString address)
{
    try {
        co_await media->prefetch(std::move(address));
    } catch (...) {
        // A file that does not arrive now is fetched again when the room opens.
    }
}

} // namespace

void RoomEngine::startOpeningGreeting(QString companionID, qint64 epoch, qint64 selectionEpoch)
{
    m_welcome.start([this, companionID, epoch, selectionEpoch](CancellationToken token) {
        return deliverOpeningGreeting(companionID, epoch, selectionEpoch, std::move(token));
    });
}

QCoro::Task<void> RoomEngine::deliverOpeningGreeting(QString companionID, qint64 epoch, qint64 selectionEpoch,
                                                     CancellationToken token)
{
    const QPointer<RoomEngine> self(this);
    PalvineClient* client = m_model.m_client;
    NativeGreeting greeting;
    bool fetched = false;
    try {
        greeting = co_await client->greeting().fetch(companionID, token);
        fetched = true;
    } catch (...) {
        // Not shown: the post still goes out, without a receipt.
    }
    if (!self || token.isCancelled() || !isCurrent(epoch, selectionEpoch))
        co_return;
    if (fetched && m_model.m_hasSpoken)
        greeting = NativeGreeting();
    else if (fetched && greeting.say && !greeting.say->isEmpty())
        m_model.assign(m_model.m_welcomeLine, greeting.say);
    std::exception_ptr failure;
    try {
        NativeGreeting posted = co_await client->greeting().post(companionID, greeting, token);
        if (!self || token.isCancelled() || !isCurrent(epoch, selectionEpoch))
            co_return;
        m_model.setMessages(posted.merging(m_model.m_messages, true));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && self && !isCancellation(failure) && isCurrent(epoch, selectionEpoch))
        m_model.assign(m_model.m_visitNotice, std::optional<QString>(NativeCopy::text(
                                                  QString::fromLatin1("shell.reply_received_history_could_not_refresh"),
                                                  NativeCopy::locale())));
}

// Hover prefetch -------------------------------------------------------------------------------------

void RoomEngine::hoverCompanion(const QString& companionID, bool hovering)
{
    if (!m_model.m_user)
        return;
    const QPointer<RoomEngine> self(this);
    const QString account = m_model.m_user->id;
    const qint64 epoch = m_model.m_epoch;
    m_hoverPrefetch.hover(companionID, hovering, [self, companionID, account, epoch] {
        return prefetchHoveredCompanion(self, companionID, account, epoch);
    });
}

QCoro::Task<void> RoomEngine::prefetchHoveredCompanion(QPointer<RoomEngine> self, QString companionID, QString account,
                                                       qint64 epoch)
{
    auto holds = [&] {
        return self && self->m_model.m_user && self->m_model.m_user->id == account && self->m_model.m_epoch == epoch;
    };
    if (!holds())
        co_return;
    PalvineClient* client = self->m_model.m_client;
    std::optional<CompanionDetail> detail = co_await client->cached().companionDetail(companionID);
    if (!holds())
        co_return;
    if (!detail) {
        try {
            detail = co_await client->companions().detail(companionID);
        } catch (...) {
            co_return;
        }
    }
    if (!holds())
        co_return;
    std::optional<ClientScene> scene;
    if (detail->pack && detail->pack->mode == QLatin1String("film"))
        scene = CompanionSceneResolver::resolve(*detail);
    QList<ClientClip> clips;
    if (scene)
        clips = scene->clips;
    else if (detail->pack)
        clips = detail->pack->clips;
    // Only what the room's first frame needs: the empty room and the idle loop.
    QStringList addresses;
    if (scene && scene->emptyKeyframeUrl)
        addresses.append(*scene->emptyKeyframeUrl);
    for (const ClientClip& clip : std::as_const(clips)) {
        if (clip.kind == QLatin1String("idle") && clip.status == QLatin1String("ready")) {
            if (clip.url)
                addresses.append(*clip.url);
            break;
        }
    }
    std::shared_ptr<SceneMedia> media;
    try {
        media = self->sceneMedia();
    } catch (...) {
        co_return;
    }
    TaskGroup fetches;
    for (const QString& address : std::as_const(addresses)) {
        fetches.start([media, address](const CancellationToken&) { return prefetchQuietly(media, address); });
    }
    co_await fetches.join();
}

} // namespace palvine
