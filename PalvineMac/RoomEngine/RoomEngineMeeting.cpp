#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineRuntime/CompanionEngine.h"

#include <QPointer>

namespace palvine {

namespace {

// The kinds of the clips that can play now: ready and with an address.
QSet<QString> readyKinds(const CompanionDetail& detail)
{
    QList<ClientClip> clips;
    if (detail.pack->mode == QLatin1String("film")) {
        if (const std::optional<ClientScene> scene = CompanionSceneResolver::resolve(detail))
            clips = scene->clips;
    } else {
        clips = detail.pack->clips;
    }
    QSet<QString> kinds;
    for (const ClientClip& clip : std::as_const(clips)) {
        if (clip.status == QLatin1String("ready") && clip.url)
            kinds.insert(clip.kind);
    }
    return kinds;
}

} // namespace

QCoro::Task<void> RoomEngine::discoverMeetingKinds()
{
    if (!m_model.m_meetingExperienceAvailable || !m_model.m_roomVisit || !m_model.m_detail || !m_model.m_detail->pack)
        co_return;
    const QPointer<RoomEngine> self(this);
    const QString petID = m_model.m_detail->pet.id;
    co_await m_meetingExperience.load(*m_model.m_client, petID, currentSceneID(), readyKinds(*m_model.m_detail));
    if (!self || !m_meetingExperience.day())
        co_return;
    JSONValue::Array discovered;
    for (const QString& kind : m_meetingExperience.day()->discovered)
        discovered.append(JSONValue(kind));
    const JSONValue state(JSONValue::Object{{QStringLiteral("id"), JSONValue(m_model.m_engineID)},
                                            {QStringLiteral("discovered"), JSONValue(discovered)}});
    const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
    try {
        co_await engine->call(QString::fromLatin1("discoveryState"), state.jsonString());
    } catch (...) {
        // The engine keeps steering by what it knew; nothing to show.
    }
}

QCoro::Task<void> RoomEngine::openMeeting(NativeRareEnvelope envelope, QUuid owner)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (m_model.m_sending || m_model.m_changingScene || !core || core->owner() != std::optional<QUuid>(owner) ||
        !core->isActive() || !m_model.m_detail)
        co_return;
    const QPointer<RoomEngine> self(this);
    const QString engineID = m_model.m_engineID;
    const QString petID = m_model.m_detail->pet.id;
    const QString sceneID = currentSceneID();
    MeetingExperience::PlayReaction play = [self, engineID, owner, petID, sceneID](QString kind) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        const bool played = co_await self->playMeetingClip(std::move(kind), engineID, owner, petID, sceneID);
        co_return played;
    };
    co_await m_meetingExperience.open(std::move(envelope), *m_model.m_client, petID, std::move(play));
}

QCoro::Task<bool> RoomEngine::playMeetingClip(QString kind, QString engineID, QUuid owner, QString petID,
                                              QString sceneID)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (m_model.m_engineID != engineID || !core || core->owner() != std::optional<QUuid>(owner) ||
        !core->hasReadyFile(kind))
        co_return false;
    const QPointer<RoomEngine> self(this);
    m_model.stopReply();
    core->clearScene(false);
    co_await reportEngineOperation(QString::fromLatin1("clear"), QString::fromLatin1("idle"), 0, 0);
    if (!self)
        co_return false;
    CompanionPlayback::PlayOptions options;
    options.priority = 2;
    try {
        co_await core->play(kind, std::move(options));
    } catch (...) {
        co_return false;
    }
    if (!self || m_model.m_engineID != engineID || core->owner() != std::optional<QUuid>(owner) || !core->isActive() ||
        core->currentKind() != std::optional<QString>(kind))
        co_return false;
    co_await m_meetingExperience.discover(*m_model.m_client, petID, sceneID, kind);
    if (!self)
        co_return false;
    co_await discoverMeetingKinds();
    co_return true;
}

} // namespace palvine
