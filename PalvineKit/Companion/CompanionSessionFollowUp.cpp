// The reaction a completed reply asks the companion to play once it has finished speaking.
#include "PalvineKit/Companion/CompanionSession.h"

#include "PalvineMedia/Sound/PCMPlayer.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/Clock.h"

#include <chrono>

namespace palvine {

namespace {

constexpr std::chrono::milliseconds followUpPoll{20};
constexpr int followUpPollLimit = 9000;

QString reactionUnavailableText()
{
    return NativeCopy::text(QStringLiteral("native.reactionUnavailable"), NativeCopy::locale());
}

} // namespace

QCoro::Task<void> CompanionSession::runFollowUp(QUuid generation, QUuid sendID, bool waitForVoice,
                                                std::function<QCoro::Task<bool>(QString)> runner, QString text,
                                                CancellationToken token)
{
    const QPointer<CompanionSession> self(this);
    const auto current = [&] {
        return self && m_generation == generation && m_chat.sendTaskID() == sendID && !token.isCancelled();
    };
    if (!current())
        co_return;
    const std::shared_ptr<PCMPlayer> audio = m_audio;
    const std::shared_ptr<Clock> clock = m_clock;
    if (waitForVoice && audio) {
        int polls = 0;
        while (audio->hadAudio() && !audio->isFinished()) {
            try {
                co_await clock->sleep(followUpPoll, token);
            } catch (...) {
                co_return; // cancelled
            }
            ++polls;
            if (polls >= followUpPollLimit) {
                if (current())
                    assign(m_reactionUnavailableReason, std::optional<QString>(reactionUnavailableText()));
                co_return;
            }
            if (!current())
                co_return;
        }
    }
    bool played = false;
    try {
        played = co_await runner(text);
    } catch (...) {
        // A runner that fails has not played the reaction.
    }
    if (current() && !played)
        assign(m_reactionUnavailableReason, std::optional<QString>(reactionUnavailableText()));
}

} // namespace palvine
