// Ready clip files of the open filmed companion, for the desktop companion's own analysis.
#include "PalvineMac/AppModel/MacAppModel.h"

#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMac/RoomEngine/SceneMedia.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

#include <QFileInfo>
#include <QPointer>

namespace palvine {

namespace {

// The filmed scene of the detail when it is `sceneID` of companion `petID`.
std::optional<ClientScene> filmedScene(const std::optional<CompanionDetail>& detail, const QString& petID,
                                       const QString& sceneID)
{
    if (!detail || detail->pet.id != petID || !detail->pack || detail->pack->mode != QLatin1String("film"))
        return std::nullopt;
    std::optional<ClientScene> scene = CompanionSceneResolver::resolve(*detail);
    if (!scene || scene->id != sceneID)
        return std::nullopt;
    return scene;
}

} // namespace

QCoro::Task<std::optional<QUrl>> MacAppModel::readyClipFile(QString kind, QString sceneID, QString petID)
{
    if (!m_user || !m_selectedID)
        co_return std::nullopt;
    const QString account = m_user->id;
    const QString selected = *m_selectedID;
    const std::optional<ClientScene> scene = filmedScene(m_detail, petID, sceneID);
    if (!scene)
        co_return std::nullopt;
    std::optional<QString> address;
    for (const ClientClip& clip : scene->clips) {
        if (clip.kind == kind && clip.status == QLatin1String("ready")) {
            address = clip.url;
            break;
        }
    }
    if (!address)
        co_return std::nullopt;
    const qint64 epoch = m_epoch;
    if (const std::optional<QUrl> known = m_playback ? m_playback->file(kind) : std::nullopt;
        known && QFileInfo::exists(known->toLocalFile()))
        co_return known;

    const QPointer<MacAppModel> self(this);
    co_await m_client->auth().currentToken();
    if (!self)
        throw CancellationError();
    // The room's media keeps what it hands out (pinned), and joins a download already under way.
    const std::shared_ptr<SceneMedia> media = m_roomEngine->sceneMedia();
    const QUrl file = co_await media->localFile(*address);
    if (!self || m_epoch != epoch || !m_user || m_user->id != account || m_selectedID != selected ||
        !filmedScene(m_detail, petID, sceneID))
        throw CancellationError();
    co_return file;
}

} // namespace palvine
