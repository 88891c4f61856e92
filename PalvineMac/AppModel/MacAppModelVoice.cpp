// Voice conversation ownership, dictation and the questions views ask about the open companion.
#include "PalvineMac/AppModel/MacAppModel.h"

#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"

namespace palvine {

void MacAppModel::setVoiceConversationActive(bool active, QUuid owner)
{
    if (active) {
        // Only the surface that plays the companion may hold its voice.
        if (!m_playback || m_playback->owner() != std::optional<QUuid>(owner))
            return;
        assign(m_voiceConversationOwner, std::optional<QUuid>(owner));
    } else if (m_voiceConversationOwner == std::optional<QUuid>(owner)) {
        assign(m_voiceConversationOwner, std::optional<QUuid>());
    }
    applyMute();
}

void MacAppModel::setDictating(bool on)
{
    assign(m_dictating, on);
    applyMute();
    // The ambience pauses for the dictation and comes back only in a live room.
    if (m_playback)
        m_playback->setAmbienceActive(!on && m_playback->isActive());
}

bool MacAppModel::canShowFilmedCompanion() const
{
    if (!signedInAndSettled() || !m_selectedID || !m_detail || !m_detail->pack ||
        m_detail->pack->mode != QLatin1String("film") || !CompanionSceneResolver::resolve(*m_detail))
        return false;
    return m_playback && m_playback->hasReadyFile(QStringLiteral("idle"));
}

QString MacAppModel::currentSceneID() const
{
    return m_roomEngine->currentSceneID();
}

QString MacAppModel::userDisplayName() const
{
    if (!m_user)
        return {};
    return m_user->name.isEmpty() ? m_user->email : m_user->name;
}

} // namespace palvine
