#include "PalvineKit/Shared/NativeTilePlayback.h"

#include "PalvineMedia/Player/GstSlotPlayer.h"
#include "PalvineMedia/Player/SlotPlayer.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/Detach.h"

namespace palvine {

namespace {

QPointer<NativeTilePlayback>& activePlayback()
{
    static QPointer<NativeTilePlayback> playback;
    return playback;
}

} // namespace

NativeTilePlayback::NativeTilePlayback(std::shared_ptr<SlotPlayerFactory> players, QObject* parent)
    : QObject(parent), m_players(players ? std::move(players) : std::make_shared<GstSlotPlayerFactory>())
{
}

NativeTilePlayback::~NativeTilePlayback()
{
    stop();
}

NativeTilePlayback* NativeTilePlayback::active()
{
    return activePlayback().data();
}

QCoro::Task<void> NativeTilePlayback::start(PalvineClient& client, QString companionID, QString path,
                                            CancellationToken token)
{
    return run(QPointer(this), QPointer(&client), std::move(companionID), std::move(path), std::move(token));
}

QCoro::Task<void> NativeTilePlayback::run(QPointer<NativeTilePlayback> self, QPointer<PalvineClient> client,
                                          QString companionID, QString path, CancellationToken token)
{
    if (!self || !client)
        co_return;
    if (auto* playing = active())
        playing->stop();
    activePlayback() = self;
    const QUuid generation = self->m_generation;
    NativeResolvedMedia media;
    try {
        media = co_await client->skillMediaFile(companionID, path, false, token);
    } catch (...) {
        co_return; // the tile stays without a player
    }
    if (token.isCancelled() || !self || self->m_generation != generation || active() != self) {
        co_await NativeResolvedMedia::end(std::move(media));
        co_return;
    }
    self->install(std::move(media));
}

void NativeTilePlayback::install(NativeResolvedMedia media)
{
    m_lease = std::move(media);
    auto player = m_players->makePlayer();
    player->setMuted(true);
    player->replaceItem(m_lease->file);
    SlotPlayer* looping = player.get();
    m_looper = connect(looping, &SlotPlayer::reachedEnd, this, [looping] {
        looping->seekToStart();
        looping->play();
    });
    m_player = std::move(player);
    m_player->play();
    emit changed();
}

void NativeTilePlayback::stop()
{
    m_generation = QUuid::createUuid();
    if (m_player)
        m_player->pause();
    if (m_looper)
        disconnect(m_looper);
    m_looper = {};
    m_player.reset();
    if (m_lease)
        detach(NativeResolvedMedia::end(*std::exchange(m_lease, std::nullopt)));
    if (active() == this)
        activePlayback() = nullptr;
    emit changed();
}

} // namespace palvine
