// Suggested topics and calls with the companion.
#include "PalvineKit/Chat/NativeChatBState.h"

#include "PalvineKit/Chat/NativeChatBFailure.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>

namespace palvine {

namespace {

QCoro::Task<void> awaitQuietly(QCoro::Task<std::optional<ChatCallStart>> waiting)
{
    try {
        co_await std::move(waiting);
    } catch (...) {
        // The start reports its own failures; a configuration cancels it silently.
    }
}

} // namespace

void NativeChatBState::applyTopics(const ChatTopicsResponse& answer)
{
    switchOn(Feature::topics);
    QList<NativeChatTopic> topics;
    for (const ChatTopic& topic : answer.topics)
        topics.append(NativeChatTopic{topic.id, topic.text});
    Extras extras;
    extras.topics = std::move(topics);
    applyExtras(std::move(extras), m_clock->wallNow());
    assign(m_selectedTopic, std::optional<NativeChatTopic>());
    if (answer.message && m_onMessages)
        m_onMessages({*answer.message});
}

QCoro::Task<void> NativeChatBState::runTopicAction(ChatTopicAction action, std::optional<QString> topicID)
{
    if (!topicsAllowed())
        co_return;
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    Operation operation = [self, epoch, action, topicID](std::shared_ptr<NativeChatBService> service,
                                                         QString petID) -> QCoro::Task<void> {
        const ChatTopicsResponse answer = co_await service->topics(petID, action, topicID);
        if (self && self->m_epoch == epoch)
            self->applyTopics(answer);
    };
    QCoro::Task<void> running = run(Feature::topics, std::move(operation));
    co_await std::move(running);
}

QCoro::Task<void> NativeChatBState::refreshTopics()
{
    if (!m_topicsOpened)
        co_return;
    QCoro::Task<void> running = runTopicAction(ChatTopicAction::check, std::nullopt);
    co_await std::move(running);
}

QCoro::Task<void> NativeChatBState::skipTopics()
{
    QCoro::Task<void> running = runTopicAction(ChatTopicAction::skip, std::nullopt);
    co_await std::move(running);
}

QCoro::Task<void> NativeChatBState::dismissTopic(QString topicID)
{
    QCoro::Task<void> running = runTopicAction(ChatTopicAction::dismiss, std::move(topicID));
    co_await std::move(running);
}

QCoro::Task<void> NativeChatBState::pickTopic(QString topicID)
{
    QCoro::Task<void> running = runTopicAction(ChatTopicAction::pick, std::move(topicID));
    co_await std::move(running);
}

QCoro::Task<void> NativeChatBState::watchTopics(CancellationToken token)
{
    if (m_unavailable.contains(Feature::topics) || !m_service || m_conversation.isEmpty())
        co_return;
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    const std::shared_ptr<NativeChatBService> service = m_service;
    const QString petID = m_conversation;
    std::shared_ptr<Clock> clock = m_clock;
    const auto current = [&] { return self && self->m_epoch == epoch && !token.isCancelled(); };
    std::exception_ptr error;
    try {
        const ChatTopicsResponse opened = co_await service->topics(petID, ChatTopicAction::open, std::nullopt);
        if (!current())
            co_return;
        m_topicsOpened = true;
        applyTopics(opened);
        notify();
        while (current()) {
            if (!m_memorial && !m_listening && !m_distressed && !m_saidGoodnight) {
                const ChatTopicsResponse checked =
                    co_await service->topics(petID, ChatTopicAction::check, std::nullopt);
                if (!current())
                    co_return;
                applyTopics(checked);
            }
            co_await clock->sleep(topicCheckInterval, token);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (!error || isCancellation(error) || !self || m_epoch != epoch)
        co_return;
    reportFailure(error, Feature::topics);
}

void NativeChatBState::startCall(std::optional<QString> mode)
{
    if (m_callStart || m_callID || m_unavailable.contains(Feature::callFollowUp) || !m_service)
        return;
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    std::shared_ptr<NativeChatBService> service = m_service;
    const QString petID = m_conversation;
    m_callStart = std::make_unique<CallStart>(
        [self, epoch, service, petID, mode](CancellationToken token) -> QCoro::Task<std::optional<ChatCallStart>> {
            std::exception_ptr error;
            try {
                QCoro::Task<ChatCallStart> starting =
                    mode ? service->startCall(petID, *mode) : service->startCall(petID);
                ChatCallStart started = co_await std::move(starting);
                if (!self || self->m_epoch != epoch || token.isCancelled())
                    co_return std::nullopt;
                self->switchOn(Feature::callFollowUp);
                self->assign(self->m_callID, std::optional<QString>(started.callId));
                co_return started;
            } catch (...) {
                error = std::current_exception();
            }
            if (!isCancellation(error) && self && self->m_epoch == epoch)
                self->reportFailure(error, Feature::callFollowUp);
            co_return std::nullopt;
        });
    // The first get starts the work; its result is kept for callStarted() and endCall().
    awaitQuietly(m_callStart->get());
    notify();
}

QCoro::Task<bool> NativeChatBState::callStarted()
{
    if (!m_callStart)
        co_return false;
    try {
        const std::optional<ChatCallStart> started = co_await m_callStart->get();
        co_return started.has_value();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<void> NativeChatBState::endCall()
{
    if (m_endingCall)
        co_return;
    const QPointer<NativeChatBState> self(this);
    assign(m_endingCall, true);
    const QUuid epoch = m_epoch;
    const auto finish = [&] {
        if (self && self->m_epoch == epoch)
            self->assign(self->m_endingCall, false);
    };

    std::optional<ChatCallStart> started;
    if (m_callStart) {
        try {
            started = co_await m_callStart->get();
        } catch (...) {
            started.reset();
        }
        if (!self || m_epoch != epoch)
            co_return;
    }
    m_callStart.reset();
    notify();
    std::optional<QString> callID = m_callID;
    if (!callID && started)
        callID = started->callId;
    if (!callID || !m_service) {
        finish();
        co_return;
    }
    assign(m_callID, std::optional<QString>());
    const std::shared_ptr<NativeChatBService> service = m_service;
    std::exception_ptr error;
    try {
        QList<ChatMessage> messages = co_await service->endCall(m_conversation, *callID);
        if (self && m_epoch == epoch && m_onMessages)
            m_onMessages(std::move(messages));
    } catch (...) {
        error = std::current_exception();
    }
    if (error && !isCancellation(error) && self && m_epoch == epoch) {
        assign(m_callID, callID);
        reportFailure(error, Feature::callFollowUp);
    }
    finish();
}

} // namespace palvine
