// The companion's spoken lines in the room: the welcome line, the room lines' voice and its start
// check, the line after a trip, the return-visit greeting and the speech clock that moves the face.
#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineMedia/Sound/PCMPlayer.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"
#include "Platform/Async/Clock.h"
#include "Platform/Async/Detach.h"

#include <QPointer>

namespace palvine {
namespace {

bool ownedAndActive(const std::shared_ptr<CompanionPlayback>& core, const QUuid& owner)
{
    return core && core->owner() == std::optional<QUuid>(owner) && core->isActive();
}

// A visit after the one in which the first meeting happened.
bool isReturnVisit(const std::optional<NativeRoomVisit>& visit)
{
    return visit && visit->metAt && (!visit->firstMeetingEntryAt || *visit->firstMeetingEntryAt != visit->enteredAt);
}

} // namespace

void RoomEngine::resetLines(const std::optional<QString>& lastSeenAt)
{
    m_speechClock.cancel();
    m_welcomeVoice.reset();
    m_roomLines.reset();
    m_roomLines.stampOpenedSeenAt(lastSeenAt);
}

void RoomEngine::silenceLines()
{
    m_speechClock.cancel();
    m_welcomeVoice.cancel();
    m_roomLines.silence();
}

void RoomEngine::playWelcomeLine(QUuid owner)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (m_model.m_sending || m_model.m_hasSpoken || !ownedAndActive(core, owner) || m_model.m_changingScene ||
        !m_model.m_welcomeLine || !m_model.m_detail || !m_model.m_meetingExperienceAvailable)
        return;
    // The person asked for the companion's greeting: its line is heard, whatever the sound was.
    m_model.setSoundEnabled(true);
    cancelOpeningGreeting();
    const QString engineID = m_model.m_engineID;
    const qint64 epoch = m_model.m_epoch;
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    WelcomeVoicePlayback::Hooks hooks;
    hooks.prepare = welcomeVoiceNoteScene(engineID, *m_model.m_detail);
    hooks.present = welcomeVoiceMayStart(engineID, owner);
    hooks.played = welcomeVoiceFinished(epoch, selectionEpoch);
    m_welcomeVoice.play(m_model.m_client, m_model.m_detail->pet.id, *m_model.m_welcomeLine, m_model.m_audio,
                        std::move(hooks));
}

QCoro::Task<bool> RoomEngine::roomLineMayStart(QString engineID, QUuid owner)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (m_model.m_engineID != engineID || !m_model.m_soundEnabled || !core ||
        core->owner() != std::optional<QUuid>(owner) || m_model.m_changingScene)
        co_return false;
    // Heard while the companion is away: the stage stays as it is.
    if (core->isTripAway())
        co_return true;
    co_return co_await core->startSpeaking();
}

std::function<QCoro::Task<bool>()> RoomEngine::welcomeVoiceMayStart(QString engineID, QUuid owner)
{
    const QPointer<RoomEngine> self(this);
    return [self, engineID, owner]() -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        const MacAppModel& model = self->m_model;
        const std::shared_ptr<CompanionPlayback> core = model.m_playback;
        if (model.m_engineID != engineID || !model.m_soundEnabled || !core ||
            core->owner() != std::optional<QUuid>(owner) || model.m_changingScene)
            co_return false;
        co_return co_await core->startSpeaking();
    };
}

std::function<QCoro::Task<void>()> RoomEngine::welcomeVoiceNoteScene(QString engineID, CompanionDetail detail)
{
    const QPointer<RoomEngine> self(this);
    return [self, engineID, detail]() -> QCoro::Task<void> {
        if (!self || self->m_model.m_engineID != engineID)
            co_return;
        std::optional<JSONValue> look;
        const JSONValue& settings = detail.pet.settings;
        if (settings.kind() == JSONValue::Kind::object && settings.object().contains(QString::fromLatin1("look")))
            look = settings.object().value(QString::fromLatin1("look"));
        if (const std::shared_ptr<StateWriteCoordinator> writer = self->m_model.m_writer)
            writer->noteExternalChange(detail.pet.sceneId, look);
    };
}

std::function<void()> RoomEngine::welcomeVoiceFinished(qint64 epoch, qint64 selectionEpoch)
{
    const QPointer<RoomEngine> self(this);
    return [self, epoch, selectionEpoch] {
        if (self)
            self->startSpeechClock(epoch, selectionEpoch);
    };
}

void RoomEngine::speakRoomLine(QUuid owner)
{
    // A reminder's voice never talks over a room line; this model speaks no reminders itself, so
    // the player and the stage's speech are what there is to stop.
    if (m_model.m_audio)
        m_model.m_audio->stop();
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (core)
        core->stopSpeaking();
    if (!m_model.m_detail)
        return;
    if (!m_model.m_soundEnabled || !ownedAndActive(core, owner) || m_model.m_sending || m_model.m_changingScene)
        return;
    const qint64 epoch = m_model.m_epoch;
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    const QString engineID = m_model.m_engineID;
    const QPointer<RoomEngine> self(this);
    WelcomeVoicePlayback::Hooks hooks;
    hooks.present = [self, engineID, owner]() -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->roomLineMayStart(engineID, owner);
    };
    hooks.played = welcomeVoiceFinished(epoch, selectionEpoch);
    m_roomLines.playAudio(m_model.m_client, m_model.m_detail->pet.id, m_model.m_audio, std::move(hooks));
}

QCoro::Task<void> RoomEngine::sayLineAfterTrip(QString text, std::optional<QString> recording, QUuid owner)
{
    const QPointer<RoomEngine> self(this);
    const std::optional<QString> selectedID = m_model.m_selectedID;
    const qint64 selectionEpoch = m_model.m_selectionEpoch;
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    const auto step = std::chrono::duration_cast<Clock::Duration>(std::chrono::milliseconds(50));
    const std::shared_ptr<Clock> clock = Clock::shared();
    const auto holds = [&] {
        return self && m_model.m_selectedID == selectedID && m_model.m_selectionEpoch == selectionEpoch;
    };
    for (int steps = 0;; ++steps) {
        if (!holds())
            co_return;
        const bool recordedTrip = m_model.m_detail &&
                                  m_model.m_detail->pet.settings.kind() == JSONValue::Kind::object &&
                                  !m_model.m_detail->pet.settings[QString::fromLatin1("trip")].isNull();
        if (recordedTrip || !core || (!core->isTripAway() && !core->isTripTransition()))
            break;
        try {
            co_await clock->sleep(step);
        } catch (...) {
            // A broken wait counts as a step; the checks above end the loop when it was cancelled.
        }
        if (steps >= 399)
            break;
    }
    if (!holds() || !core || core->owner() != std::optional<QUuid>(owner) || m_model.m_sending ||
        m_model.m_changingScene)
        co_return;
    m_roomLines.show(text, recording);
    if (m_model.m_soundEnabled)
        speakRoomLine(owner);
}

QCoro::Task<void> RoomEngine::greetReturnVisit(CompanionDetail detail)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    if (!core || !core->isActive())
        co_return;
    const QPointer<RoomEngine> self(this);
    co_await m_roomLines.warm(m_model.m_client, detail.pet.id);
    if (!self || !isReturnVisit(m_model.m_roomVisit) || m_model.m_hasSpoken)
        co_return;
    const bool greeted = co_await m_roomLines.greet(m_model.m_client, detail.pet.id, Clock::shared()->wallNow());
    if (!self || !greeted || m_model.m_hasSpoken)
        co_return;
    const std::optional<QUuid> owner = m_model.m_playback ? m_model.m_playback->owner() : std::nullopt;
    if (!owner)
        co_return;
    QList<ChatMessage> messages = m_model.m_messages;
    if (const std::optional<NativeGreeting>& shown = m_roomLines.shownGreeting())
        messages = shown->merging(messages, false);
    m_model.setMessages(std::move(messages));
    speakRoomLine(*owner);
}

void RoomEngine::startSpeechClock(qint64 epoch, qint64 selectionEpoch)
{
    m_speechClock.start([this, epoch, selectionEpoch](TaskRun run) -> QCoro::Task<void> {
        const auto tick = std::chrono::duration_cast<Clock::Duration>(std::chrono::milliseconds(20));
        const std::shared_ptr<Clock> clock = Clock::shared();
        for (int ticks = 0;; ++ticks) {
            if (!isCurrent(epoch, selectionEpoch))
                co_return;
            const std::shared_ptr<PCMPlayer> audio = m_model.m_audio;
            const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
            if (!audio)
                co_return;
            if (audio->isPlaying() && audio->currentTime() > 0) {
                if (core && core->isActive())
                    core->updateSpeechMotion(audio->speechSnapshot());
            } else if (audio->isFinished()) {
                if (core)
                    core->stopSpeaking();
                co_return;
            }
            try {
                co_await run(clock->sleep(tick, run.token()));
            } catch (const CancellationError&) {
                run.checkCurrent();
            }
            if (ticks >= 8999) {
                // A voice that never ends is ended here, with the face.
                audio->stop();
                if (m_model.m_playback)
                    m_model.m_playback->stopSpeaking();
                co_return;
            }
        }
    });
}

QCoro::Task<bool> RoomEngine::waitForWelcomeVoice(qint64 selectionEpoch)
{
    const QPointer<RoomEngine> self(this);
    const auto step = std::chrono::duration_cast<Clock::Duration>(std::chrono::milliseconds(100));
    const std::shared_ptr<Clock> clock = Clock::shared();
    while (self && m_welcomeVoice.busy() && m_model.m_selectionEpoch == selectionEpoch) {
        try {
            co_await clock->sleep(step);
        } catch (...) {
            // A broken wait is checked like a finished one.
        }
    }
    co_return self&& m_model.m_selectionEpoch == selectionEpoch;
}

// Hold-to-talk and break panels ------------------------------------------------------------------

bool RoomEngine::canStartDictation() const
{
    return m_model.m_authenticated && !m_model.needsAgeConfirmation() && !m_model.needsAIDataConsent() &&
           m_model.m_selectedID && !m_model.m_sending && !m_model.m_dictating && !m_model.m_voiceConversationOwner;
}

void RoomEngine::dictationBegan()
{
    m_model.stopReply();
    m_model.assign(m_model.m_dictating, true);
    m_model.applyMute();
}

void RoomEngine::dictationEnded()
{
    m_model.assign(m_model.m_dictating, false);
    m_model.applyMute();
}

QCoro::Task<bool> RoomEngine::sendDictation(QString words)
{
    co_return co_await m_model.sendChatTurn(std::move(words));
}

QString RoomEngine::kitFamily(const QString& kitID)
{
    const QStringList pieces = kitID.split(QLatin1Char('@'), Qt::SkipEmptyParts);
    return pieces.isEmpty() ? QString() : pieces.first();
}

std::optional<RoomEngine::BreakCompanion> RoomEngine::breakCompanion(const QString& companionID) const
{
    for (const MacCompanion& companion : m_model.m_companions) {
        if (companion.id() == companionID)
            return BreakCompanion{companion.value.name, kitFamily(companion.value.kitId())};
    }
    return std::nullopt;
}

} // namespace palvine
