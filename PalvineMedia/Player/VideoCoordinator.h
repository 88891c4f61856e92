#pragma once

#include "PalvineMedia/Player/SlotPlayer.h"
#include "PalvineModels/Clips/ClientClip.h"

#include <QHash>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace palvine {

// The simple video path: one muted player and the addresses of up to three prepared clips by kind.
// It opens only https addresses, or addresses of the configured service itself (whose own scheme
// is plain http only in development).
class VideoCoordinator {
public:
    explicit VideoCoordinator(std::unique_ptr<SlotPlayer> player);

    // Throws PalvineError::invalidResponse for a clip that is not ready, has no usable address, or
    // whose address is neither https nor the service's own.
    void prepare(const ClientClip& clip, const QUrl& base);
    // Throws PalvineError::invalidResponse when the kind was not prepared.
    void play(const QString& kind);
    void pause();
    void resume();
    void reset();

    std::optional<QString> selectedKind() const { return m_selectedKind; }
    QSet<QString> preparedKinds() const;
    SlotPlayer& player() { return *m_player; }

private:
    std::unique_ptr<SlotPlayer> m_player;
    QHash<QString, QUrl> m_items;
    QStringList m_preparedOrder;
    std::optional<QString> m_selectedKind;
};

} // namespace palvine
