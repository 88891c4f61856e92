#pragma once

#include "PalvineTransport/Media/NativeResolvedMedia.h"
#include "Platform/Async/CancellationToken.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace palvine {

class PalvineClient;
class SlotPlayer;
class SlotPlayerFactory;

// Plays a skill's clip in place on a tile, muted and looping, while the owning tile wants it. The clip
// is a leased local file from the client; the lease is given back when the tile stops. At most one
// tile plays in the whole program: starting one stops the one before. A clip that arrives after its
// tile stopped or was superseded is not played, and its lease ends at once.
class NativeTilePlayback : public QObject {
    Q_OBJECT
public:
    // Players come from `players`; the GStreamer player when none is given.
    explicit NativeTilePlayback(std::shared_ptr<SlotPlayerFactory> players = {}, QObject* parent = nullptr);
    ~NativeTilePlayback() override;

    // The tile that plays now, or none; it is not kept alive by this.
    static NativeTilePlayback* active();

    // Starts the clip at `path` (relative to the service address) of the companion on this tile. Never
    // fails: a clip that cannot be had leaves the tile without a player.
    QCoro::Task<void> start(PalvineClient& client, QString companionID, QString path, CancellationToken token = {});
    // Stops the tile and ends its lease without waiting for it.
    void stop();

    // The player for the tile's video surface; none while nothing plays.
    SlotPlayer* player() const { return m_player.get(); }
    bool isLooping() const { return bool(m_looper); }
    const std::optional<NativeResolvedMedia>& lease() const { return m_lease; }
    QUuid generation() const { return m_generation; }

signals:
    void changed();

private:
    static QCoro::Task<void> run(QPointer<NativeTilePlayback> self, QPointer<PalvineClient> client, QString companionID,
                                 QString path, CancellationToken token);
    void install(NativeResolvedMedia media);

    std::shared_ptr<SlotPlayerFactory> m_players;
    std::unique_ptr<SlotPlayer> m_player;
    QMetaObject::Connection m_looper;
    std::optional<NativeResolvedMedia> m_lease;
    QUuid m_generation = QUuid::createUuid();
};

} // namespace palvine
