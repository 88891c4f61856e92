#include "PalvineMedia/Player/VideoCoordinator.h"

#include "PalvineModels/Core/PalvineError.h"

#include <QSet>

namespace palvine {

namespace {

bool mayOpen(const QUrl& address, const QUrl& base)
{
    if (address.scheme() == QString::fromLatin1("https"))
        return true;
    // The service's own address, whatever its scheme: real builds only accept an https service.
    return !base.isEmpty() && address.scheme() == base.scheme() && address.host() == base.host() &&
           address.port() == base.port();
}

} // namespace

VideoCoordinator::VideoCoordinator(std::unique_ptr<SlotPlayer> player) : m_player(std::move(player))
{
    m_player->setMuted(true);
}

void VideoCoordinator::prepare(const ClientClip& clip, const QUrl& base)
{
    if (clip.status != QString::fromLatin1("ready") || !clip.url)
        throw PalvineError::invalidResponse();
    const QUrl relative(*clip.url, QUrl::StrictMode);
    if (!relative.isValid())
        throw PalvineError::invalidResponse();
    const QUrl address = base.resolved(relative);
    if (!address.isValid() || address.isRelative() || address.host().isEmpty() || !mayOpen(address, base))
        throw PalvineError::invalidResponse();
    m_items.insert(clip.kind, address);
    m_preparedOrder.removeAll(clip.kind);
    m_preparedOrder.append(clip.kind);
    while (m_items.size() > 3) {
        const auto victim = std::find_if(m_preparedOrder.begin(), m_preparedOrder.end(), [&](const QString& kind) {
            return kind != m_selectedKind && kind != clip.kind;
        });
        if (victim == m_preparedOrder.end())
            break;
        m_items.remove(*victim);
        m_preparedOrder.erase(victim);
    }
}

void VideoCoordinator::play(const QString& kind)
{
    const auto item = m_items.constFind(kind);
    if (item == m_items.constEnd())
        throw PalvineError::invalidResponse();
    m_player->replaceItem(*item);
    m_player->setMuted(true);
    m_selectedKind = kind;
    m_player->play();
}

void VideoCoordinator::pause()
{
    m_player->pause();
}

void VideoCoordinator::resume()
{
    if (m_player->hasItem())
        m_player->play();
}

void VideoCoordinator::reset()
{
    m_player->pause();
    m_player->replaceItem(QString());
    m_items.clear();
    m_preparedOrder.clear();
    m_selectedKind.reset();
}

QSet<QString> VideoCoordinator::preparedKinds() const
{
    QSet<QString> kinds;
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it)
        kinds.insert(it.key());
    return kinds;
}

} // namespace palvine
