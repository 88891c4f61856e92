#include "PalvineKit/Voice/WelcomeVoicePlayback.h"

#include "PalvineMedia/Sound/PCMPlayer.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/Endpoints/RoomEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/CancellationError.h"

namespace palvine {

WelcomeVoicePlayback::WelcomeVoicePlayback(QObject* parent) : QObject(parent) {}

WelcomeVoicePlayback::~WelcomeVoicePlayback() = default;

void WelcomeVoicePlayback::play(PalvineClient* client, QString companionID, QString text,
                                std::shared_ptr<PCMPlayer> player, Hooks hooks, Fetch fetch)
{
    if (m_busy || m_finished || !player)
        return;
    m_busy = true;
    m_notice.reset();
    emit changed();
    const QUuid token = m_generation;
    m_task.start(
        [this, token, client, companionID, text, player, hooks, fetch](TaskRun run) -> QCoro::Task<void> {
            if (hooks.prepare)
                co_await run(hooks.prepare());
            run.checkCurrent();
            QByteArray audio;
            if (fetch)
                audio = co_await run(fetch(run.token()));
            else if (client)
                audio = co_await run(client->room().welcomeVoice(companionID, text, std::nullopt, run.token()));
            else
                throw CancellationError();
            PCMPlayer::Presenter presenter = [present = hooks.present]() -> QCoro::Task<bool> {
                if (!present)
                    co_return true;
                co_return co_await present();
            };
            co_await run(player->beginPresentedSpeech(std::move(presenter)));
            co_await run(player->playFile(std::move(audio)));
            m_finished = true;
            emit changed();
            if (hooks.played)
                hooks.played();
            if (m_generation == token)
                setBusy(false);
        },
        TaskHandle::IgnoreResult(), [this, token, player](std::exception_ptr error) { fail(token, player, error); });
}

void WelcomeVoicePlayback::fail(const QUuid& token, const std::shared_ptr<PCMPlayer>& player,
                                const std::exception_ptr& error)
{
    if (m_generation != token)
        return;
    if (!isCancellation(error)) {
        player->stop();
        m_notice = NativeCopy::text("native.soundUnavailable");
    }
    m_busy = false;
    emit changed();
}

void WelcomeVoicePlayback::cancel()
{
    m_generation = QUuid::createUuid();
    m_task.cancel();
    setBusy(false);
}

void WelcomeVoicePlayback::reset()
{
    cancel();
    setNotice(std::nullopt);
    setFinished(false);
}

void WelcomeVoicePlayback::setNotice(std::optional<QString> notice)
{
    if (m_notice == notice)
        return;
    m_notice = std::move(notice);
    emit changed();
}

void WelcomeVoicePlayback::setFinished(bool finished)
{
    if (m_finished == finished)
        return;
    m_finished = finished;
    emit changed();
}

void WelcomeVoicePlayback::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

} // namespace palvine
