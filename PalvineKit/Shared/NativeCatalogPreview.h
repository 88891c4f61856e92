#pragma once

#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "PalvineTransport/Media/NativeMediaResolver.h"
#include "PalvineTransport/Media/NativeResolvedMedia.h"
#include "Platform/Async/CancellationToken.h"

#include <QUrl>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>

namespace palvine {

class NativeVideoPlayerView;
class SlotPlayer;
class SlotPlayerFactory;

// A short sample clip in a 16:9 frame with a player's controls. The clip is a leased local file from
// the media resolver; the lease is held while the clip is in the player and ends when the clip is
// replaced or the view goes away. The player shows only once the installed clip belongs to the current
// address and account; until then the frame is transparent, disabled and silent to assistive
// technologies. Leaving the active state pauses it.
class NativeCatalogPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double aspectRatio = 16.0 / 9.0;

    // Players come from `players`; the GStreamer player when none is given.
    NativeCatalogPreview(NativeMediaResolver media, QUrl url, QString account = {},
                         std::shared_ptr<SlotPlayerFactory> players = {}, QWidget* parent = nullptr);
    ~NativeCatalogPreview() override;

    void setURL(QUrl url);
    void setAccount(QString account);
    // The installed clip belongs to the current address and account.
    bool matches() const { return m_leasedRequest && *m_leasedRequest == currentRequest(); }
    SlotPlayer* player() const { return m_player.get(); }
    bool holdsLease() const { return m_leased.has_value(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QCoro::Task<void> run(QPointer<NativeCatalogPreview> self, QUuid generation,
                                 std::optional<NativeResolvedMedia> previous, NativeMediaResolver media,
                                 NativeMediaRequest request, CancellationToken token);
    NativeMediaRequest currentRequest() const { return {m_url, m_account}; }
    void load();
    void tearDown();
    void install(NativeResolvedMedia media, NativeMediaRequest request);
    void applicationStateChanged(Qt::ApplicationState state);
    void present();

    NativeMediaResolver m_media;
    QUrl m_url;
    QString m_account;
    std::unique_ptr<SlotPlayer> m_player;
    std::optional<NativeResolvedMedia> m_leased;
    std::optional<NativeMediaRequest> m_leasedRequest;
    QUuid m_generation;
    std::unique_ptr<CancellationSource> m_loading;
    NativeVideoPlayerView* m_view;
};

} // namespace palvine
