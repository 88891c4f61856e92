#pragma once

#include "PalvineModels/Chat/ChatReply.h"
#include "PalvineModels/Chat/NativeAgentTurnRequest.h"
#include "PalvineModels/ChatSend/NativeChatLatency.h"
#include "Platform/Async/Clock.h"

#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace palvine {

class AuthSession;
class PalvineClient;

// The stopwatch of one chat turn: first visible text, first audio and completion, reported once to
// the service's latency telemetry when the turn ends.
class NativeChatLatencyTurn {
public:
    using Now = std::function<Clock::Duration()>;
    // The moment the reply's first audio played, or none.
    using FirstAudio = QCoro::Task<std::optional<Clock::Duration>>;

    NativeChatLatencyTurn(bool photo, bool spoken, Now now = {});

    Clock::Duration started() const { return m_started; }
    std::optional<qint64> firstVisibleMs() const { return m_firstVisibleMs; }
    std::optional<qint64> completeMs() const { return m_completeMs; }
    const std::optional<QString>& messageID() const { return m_messageID; }
    bool finished() const { return m_finished; }
    const std::optional<QUuid>& sessionGeneration() const { return m_sessionGeneration; }
    NativeChatLatency::Path path = NativeChatLatency::Path::nativeChat;
    NativeChatLatency::Outcome outcome = NativeChatLatency::Outcome::failed;

    void noteSession(const AuthSession& session);
    void notePath(const std::optional<NativeAgentTurnRequest>& request);
    void markFirstVisible(const QString& text);
    void noteMessageID(const ChatReply& reply);
    void markComplete();
    // Starts the report on its own, with copies of the measured values; false when already finished.
    bool finish(PalvineClient* client, bool cancelled, std::optional<FirstAudio> firstAudio = std::nullopt);

    // Whole milliseconds from `started` to `at`, never negative.
    static qint64 millisecondsBetween(Clock::Duration started, Clock::Duration at);

private:
    qint64 elapsedMs() const { return millisecondsBetween(m_started, m_now()); }

    Now m_now;
    Clock::Duration m_started;
    std::optional<qint64> m_firstVisibleMs;
    std::optional<qint64> m_completeMs;
    std::optional<QString> m_messageID;
    bool m_finished = false;
    std::optional<QUuid> m_sessionGeneration;
};

} // namespace palvine
