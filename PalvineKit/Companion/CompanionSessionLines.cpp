// The session's spoken lines: lines the engine asks for go to the room's lines, the greeting they
// showed goes into the conversation, and the welcome line is spoken once.
#include "PalvineKit/Companion/CompanionSession.h"
#include "PalvineKit/Companion/StateWriteCoordinator.h"

#include <QPointer>

namespace palvine {

void CompanionSession::deliverLine(QUuid generation, QString key, CompanionDetail detail)
{
    const QPointer<CompanionSession> self(this);
    runInBackground([self, generation, key, detail](CancellationToken token) -> QCoro::Task<void> {
        if (!self || self->m_generation != generation || self->m_sending || self->m_listening)
            co_return;
        co_await self->m_roomLines.load(key, self->m_client, detail.pet, self->m_roomAudible, token);
    });
}

void CompanionSession::deliverTouchLine(QUuid generation, QString key, CompanionDetail detail)
{
    const QPointer<CompanionSession> self(this);
    runInBackground([self, generation, key, detail](CancellationToken token) -> QCoro::Task<void> {
        if (!self || self->m_generation != generation)
            co_return;
        co_await self->m_roomLines.load(key, self->m_client, detail.pet, false, token);
    });
}

QCoro::Task<void> CompanionSession::mergeShownGreeting()
{
    QList<ChatMessage> messages = m_messages;
    if (const std::optional<NativeGreeting>& shown = m_roomLines.shownGreeting())
        messages = shown->merging(messages, false);
    setMessages(std::move(messages));
    co_await refreshHistory();
}

void CompanionSession::playWelcomeVoice(std::function<QCoro::Task<bool>()> presenter)
{
    if (m_sending || m_hasSpoken || !m_welcomeLine || !m_detail || !m_capabilities ||
        !m_capabilities->features.meetingExperience.value_or(false))
        return;
    std::exchange(m_welcomeTask, CancellationSource()).cancel();
    const QUuid generation = m_generation;
    const QPointer<CompanionSession> self(this);
    const CompanionDetail detail = *m_detail;
    WelcomeVoicePlayback::Hooks hooks;
    // The service may move the companion's scene or look while the line plays: the next write checks.
    hooks.prepare = [self, generation, detail]() -> QCoro::Task<void> {
        if (!self || self->m_generation != generation)
            co_return;
        std::optional<JSONValue> look;
        const JSONValue& settings = detail.pet.settings;
        if (settings.kind() == JSONValue::Kind::object && settings.object().contains(QString::fromLatin1("look")))
            look = settings.object().value(QString::fromLatin1("look"));
        if (self->m_writer)
            self->m_writer->noteExternalChange(detail.pet.sceneId, look);
    };
    hooks.present = std::move(presenter);
    m_welcomeVoice.play(m_client, detail.pet.id, *m_welcomeLine, m_audio, std::move(hooks));
}

} // namespace palvine
