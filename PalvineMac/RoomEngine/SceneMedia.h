#pragma once

#include "PalvineMedia/Scene/CompanionMediaSource.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>

namespace palvine {

class MediaCache;

// The room's media over the media cache. Every file it hands to a stage stays leased (pinned) until
// the room lets it go, so a cache that makes room for new files never evicts one the stage loops.
class SceneMedia final : public CompanionMediaSource {
public:
    using Fetch = std::function<QCoro::Task<QByteArray>(QUrl)>;

    SceneMedia(std::shared_ptr<MediaCache> cache, Fetch fetch);
    ~SceneMedia() override;
    SceneMedia(const SceneMedia&) = delete;
    SceneMedia& operator=(const SceneMedia&) = delete;

    // The cached file of the address, fetched and stored on a miss; pinned either way.
    QCoro::Task<QUrl> localFile(QString address) override;
    QCoro::Task<std::optional<QString>> digest(QUrl file) override;

    // Stores the address's file ahead of need, without pinning it.
    QCoro::Task<void> prefetch(QString address);

    QSet<QString> pinnedFiles() const;
    // Every file becomes evictable again.
    void unpinAll();
    // Only `files` stay pinned.
    void keepPinned(const QSet<QString>& files);

private:
    void pin(const QUrl& address);

    std::shared_ptr<MediaCache> m_cache;
    Fetch m_fetch;
    QHash<QString, QUuid> m_pins; // file -> lease
};

} // namespace palvine
