#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineModels/Life/NativeLifeFeature.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/LifeEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Detach.h"

#include <QPointer>

namespace palvine {

namespace {

QMap<QString, QString> songsQuery(const QString& scene)
{
    return {{QStringLiteral("scene"), scene}, {QStringLiteral("locale"), NativeCopy::locale()}};
}

} // namespace

void RoomEngine::startRadioSync()
{
    detach(syncRadioCompanion());
}

QCoro::Task<void> RoomEngine::syncRadioCompanion()
{
    if (!m_model.m_detail)
        co_return;
    const QString companionID = m_model.m_detail->pet.id;
    const QString name = m_model.m_detail->pet.name;
    if (m_model.m_selectedID != std::optional<QString>(companionID))
        co_return;
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    const QPointer<RoomEngine> self(this);

    QList<NativeRadio::Song> songs;
    if (NativeLifeFeature(NativeLifeFeature::songs).enabled(m_model.m_lifeFeatures)) {
        const QMap<QString, QString> query = songsQuery(currentSceneID());
        try {
            const JSONValue answer = co_await m_model.m_client->life().request(
                companionID, QString::fromLatin1("songs/options"), QString::fromLatin1("GET"), std::nullopt, query);
            songs = NativeRadio::songs(answer);
        } catch (...) {
            // Without songs the radio still plays the room; a call dropped with the sign-in ends here.
            if (isCancellation(std::current_exception()))
                co_return;
        }
    }
    if (!self || m_model.m_selectionEpoch != selectionEpoch ||
        m_model.m_selectedID != std::optional<QString>(companionID))
        co_return;

    if (m_radioPetID != std::optional<QString>(companionID))
        m_radio.resetCompanion();
    m_radioPetID = companionID;
    m_radio.setAccount(m_model.m_user ? std::optional<QString>(m_model.m_user->id) : std::nullopt);
    const QString roomName = currentRoomTitle();
    std::optional<QString> ambience;
    if (m_model.m_detail && m_model.m_detail->pack && m_model.m_detail->pack->mode == QLatin1String("film")) {
        if (const std::optional<ClientScene> scene = CompanionSceneResolver::resolve(*m_model.m_detail))
            ambience = scene->ambienceUrl;
    }
    m_radio.setCompanion(name, roomName, std::move(ambience), std::move(songs), m_model.selectedCompanionIsMemorial());
}

} // namespace palvine
