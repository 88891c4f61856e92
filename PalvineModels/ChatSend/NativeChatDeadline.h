#pragma once

#include "Platform/Async/CancellationError.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/Clock.h"
#include "Platform/Log.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace palvine {

PALVINE_DECLARE_LOG_CATEGORY(logChatSend)

// Runs one slow step of sending a chat message under a deadline, so that a step that hangs fails
// like a timed-out request instead of leaving the conversation waiting. The stage names the step in
// the log only; callers tell failures apart by the error.
class NativeChatDeadline {
public:
    NativeChatDeadline() = delete;

    // The deadline passed: stands for the URL timeout error, code -1001.
    class TimeoutError : public std::exception {
    public:
        static constexpr long code = -1001;
        const char* what() const noexcept override { return "the request timed out"; }
    };

    // The operation's value; or its own error, TimeoutError once `timeout` has passed on the
    // monotonic clock, or CancellationError when `caller` is cancelled before or during the wait.
    // The operation gets a token that is cancelled as soon as it has lost the race.
    template <typename T>
    static QCoro::Task<T> run(QString stage, Clock::Duration timeout,
                              std::function<QCoro::Task<T>(CancellationToken)> operation,
                              CancellationToken caller = {});

    // The numeric code logged for a failure: -1001 for the timeout.
    static long errorCode(std::exception_ptr error);

private:
    // One-shot: the first ending decides; later ones are ignored. A single consumer awaits it.
    template <typename T> class Channel {
    public:
        using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

        void succeed(Stored value)
        {
            if (m_ended)
                return;
            m_value.emplace(std::move(value));
            end();
        }
        void fail(std::exception_ptr error)
        {
            if (m_ended)
                return;
            m_error = std::move(error);
            end();
        }

        // The awaiter refers to the channel: the coroutine machinery may copy what it awaits.
        struct Wait {
            Channel* channel;
            bool await_ready() const noexcept { return channel->m_ended; }
            void await_suspend(std::coroutine_handle<> waiting) noexcept { channel->m_waiting = waiting; }
            void await_resume() const noexcept {}
        };
        Wait wait() { return Wait{this}; }

        std::optional<Stored> m_value;
        std::exception_ptr m_error;

    private:
        void end()
        {
            m_ended = true;
            if (auto waiting = std::exchange(m_waiting, {}))
                waiting.resume();
        }

        bool m_ended = false;
        std::coroutine_handle<> m_waiting;
    };

    template <typename T>
    static QCoro::Task<void> runOperation(std::shared_ptr<Channel<T>> channel, CancellationToken token,
                                          std::function<QCoro::Task<T>(CancellationToken)> operation);
    template <typename T>
    static QCoro::Task<void> runTimer(std::shared_ptr<Channel<T>> channel, std::shared_ptr<Clock> clock,
                                      Clock::Duration timeout, CancellationToken token);
    static void logStart(const QString& stage);
    static void logFailure(const QString& stage, std::exception_ptr error);
};

template <typename T>
QCoro::Task<void> NativeChatDeadline::runOperation(std::shared_ptr<Channel<T>> channel, CancellationToken token,
                                                   std::function<QCoro::Task<T>(CancellationToken)> operation)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await operation(token);
            if (token.isCancelled())
                channel->fail(std::make_exception_ptr(CancellationError()));
            else
                channel->succeed(true);
        } else {
            T value = co_await operation(token);
            if (token.isCancelled())
                channel->fail(std::make_exception_ptr(CancellationError()));
            else
                channel->succeed(std::move(value));
        }
    } catch (...) {
        channel->fail(std::current_exception());
    }
}

template <typename T>
QCoro::Task<void> NativeChatDeadline::runTimer(std::shared_ptr<Channel<T>> channel, std::shared_ptr<Clock> clock,
                                               Clock::Duration timeout, CancellationToken token)
{
    try {
        co_await clock->sleep(timeout, token);
    } catch (...) {
        co_return; // cancelled: the race is decided elsewhere
    }
    channel->fail(std::make_exception_ptr(TimeoutError()));
}

template <typename T>
QCoro::Task<T> NativeChatDeadline::run(QString stage, Clock::Duration timeout,
                                       std::function<QCoro::Task<T>(CancellationToken)> operation,
                                       CancellationToken caller)
{
    if (caller.isCancelled())
        throw CancellationError();
    logStart(stage);

    const auto channel = std::make_shared<Channel<T>>();
    CancellationSource operationSource;
    CancellationSource timerSource;
    runOperation<T>(channel, operationSource.token(), std::move(operation));
    runTimer<T>(channel, Clock::shared(), timeout, timerSource.token());
    {
        const CancellationCallback onCallerCancel = caller.onCancel([=]() mutable {
            operationSource.cancel();
            timerSource.cancel();
            channel->fail(std::make_exception_ptr(CancellationError()));
        });
        co_await channel->wait();
    }

    std::exception_ptr failure = channel->m_error;
    if (!failure && caller.isCancelled())
        failure = std::make_exception_ptr(CancellationError()); // the value is dropped
    operationSource.cancel();
    timerSource.cancel();
    channel->fail(std::make_exception_ptr(CancellationError()));

    if (failure) {
        logFailure(stage, failure);
        std::rethrow_exception(failure);
    }
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*channel->m_value);
}

} // namespace palvine
