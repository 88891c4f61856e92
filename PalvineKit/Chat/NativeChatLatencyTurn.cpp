#include "PalvineKit/Chat/NativeChatLatencyTurn.h"

#include "PalvineTransport/Transport/AuthSession.h"
#include "PalvineTransport/Transport/Endpoints/UserAccountEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Log.h"

#include <QPointer>

#include <chrono>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logChatLatency, "com.palvine.app", "ChatSend")

QCoro::Task<void> report(QPointer<PalvineClient> client, NativeChatLatency latency, Clock::Duration started,
                         std::optional<QUuid> generation, std::optional<NativeChatLatencyTurn::FirstAudio> firstAudio)
{
    if (firstAudio) {
        std::optional<Clock::Duration> played;
        try {
            played = co_await std::move(*firstAudio);
        } catch (...) {
            played.reset();
        }
        if (played) {
            latency.firstAudioMs = NativeChatLatencyTurn::millisecondsBetween(started, *played);
            qCInfo(logChatLatency).noquote()
                << QString::fromLatin1("stage=first_audio ms=%1").arg(*latency.firstAudioMs);
        }
    }
    if (!client)
        co_return;
    co_await client->account().recordChatLatency(std::move(latency), generation);
}

} // namespace

NativeChatLatencyTurn::NativeChatLatencyTurn(bool photo, bool spoken, Now now)
    : m_now(now ? std::move(now) : Now([clock = Clock::shared()] { return clock->monotonicNow(); })), m_started(m_now())
{
    if (photo)
        path = NativeChatLatency::Path::photo;
    else if (spoken)
        path = NativeChatLatency::Path::spoken;
}

qint64 NativeChatLatencyTurn::millisecondsBetween(Clock::Duration started, Clock::Duration at)
{
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(at - started).count();
    return ms > 0 ? ms : 0;
}

void NativeChatLatencyTurn::noteSession(const AuthSession& session)
{
    m_sessionGeneration = session.telemetryID();
}

void NativeChatLatencyTurn::notePath(const std::optional<NativeAgentTurnRequest>& request)
{
    if (!request)
        return;
    if (request->hasPhoto())
        path = NativeChatLatency::Path::photo;
    else if (request->body()["input_mode"].string() == QLatin1String("voice"))
        path = NativeChatLatency::Path::spoken;
    else if (request->supportsNotes())
        path = NativeChatLatency::Path::nativeAgent;
    else
        path = NativeChatLatency::Path::nativeChat;
}

void NativeChatLatencyTurn::markFirstVisible(const QString& text)
{
    if (m_firstVisibleMs || text.isEmpty())
        return;
    m_firstVisibleMs = elapsedMs();
    qCInfo(logChatLatency).noquote() << QStringLiteral("stage=first_visible ms=%1").arg(*m_firstVisibleMs);
}

void NativeChatLatencyTurn::noteMessageID(const ChatReply& reply)
{
    if (reply.userMessageId)
        m_messageID = reply.userMessageId;
}

void NativeChatLatencyTurn::markComplete()
{
    if (!m_completeMs)
        m_completeMs = elapsedMs();
}

bool NativeChatLatencyTurn::finish(PalvineClient* client, bool cancelled, std::optional<FirstAudio> firstAudio)
{
    if (m_finished)
        return false;
    m_finished = true;
    NativeChatLatency latency;
    latency.messageID = m_messageID;
    latency.path = path;
    latency.outcome = cancelled ? NativeChatLatency::Outcome::cancelled : outcome;
    latency.firstVisibleMs = m_firstVisibleMs;
    latency.completeMs = m_completeMs;
    latency.appVersion = NativeChatLatency::currentAppVersion();
    report(QPointer<PalvineClient>(client), std::move(latency), m_started, m_sessionGeneration, std::move(firstAudio));
    return true;
}

} // namespace palvine
