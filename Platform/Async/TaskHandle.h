#pragma once

#include "Platform/Async/CancellationError.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/TaskRun.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace palvine {

// The task an owner keeps in a field. start() runs a coroutine and cancels the one started before;
// cancel() and the handle's or the owner's destruction cancel too. A run's result or error reaches
// its callbacks only while that run is still the current one and the owner is alive, so a cancelled
// run never touches the owner, even when its work ignores the token. Cancellation itself is silent.
//
// A body that works on the owner between awaits takes the run (see TaskRun and the README):
//
//     TaskHandle m_load{this};
//     m_load.start([this](TaskRun run) -> QCoro::Task<void> {
//         m_page = co_await run(m_client->fetchPage(run.token())); // resumes only while current
//         m_pictures = co_await run(m_client->fetchPictures(m_page, run.token()));
//     });
//
// or hands its result to callbacks:
//
//     m_load.start([client = m_client](CancellationToken token) { return client->fetchPage(token); },
//                  [this](Page page) { show(page); },
//                  [this](std::exception_ptr error) { showError(error); });
class TaskHandle {
public:
    struct IgnoreResult {
        template <typename... Args> void operator()(Args&&...) const {}
    };
    struct LogFailure {
        void operator()(std::exception_ptr error) const;
    };

    explicit TaskHandle(QObject* owner = nullptr);
    ~TaskHandle();
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;

    // `factory(TaskRun)` or `factory(CancellationToken)` returns a QCoro::Task<T>; it is kept alive until
    // the run ends, so a lambda coroutine's captures stay valid. `onResult(T)` (or `onResult()` for void) and
    // `onFailure(std::exception_ptr)` run for the current run only; they may run before start()
    // returns when the work does not suspend.
    template <typename Factory, typename OnResult = IgnoreResult, typename OnFailure = LogFailure>
    void start(Factory factory, OnResult onResult = {}, OnFailure onFailure = {});

    void cancel();
    // True from start() until the current run ends or is cancelled.
    bool isRunning() const;

private:
    using State = detail::TaskState;

    template <typename Factory, typename OnResult, typename OnFailure>
    static QCoro::Task<void> run(std::shared_ptr<State> state, quint64 epoch, CancellationToken token, Factory factory,
                                 OnResult onResult, OnFailure onFailure);
    static void reportCallbackFailure();
    template <typename Argument>
    static Argument makeArgument(const std::shared_ptr<State>& state, quint64 epoch, const CancellationToken& token)
    {
        if constexpr (std::is_same_v<Argument, TaskRun>)
            return TaskRun(state, epoch, token);
        else
            return token;
    }

    std::shared_ptr<State> m_state;
    QMetaObject::Connection m_ownerGone;
};

template <typename Factory, typename OnResult, typename OnFailure>
void TaskHandle::start(Factory factory, OnResult onResult, OnFailure onFailure)
{
    const auto state = m_state; // held: cancelling may run code that destroys this handle
    do {
        state->cancel(); // again if the cancelled run started another while it unwound
    } while (state->running);
    if (state->closed || (state->hasOwner && !state->owner))
        return; // the handle or its owner went away meanwhile
    state->running = true;
    run(state, state->epoch, state->source.token(), std::move(factory), std::move(onResult), std::move(onFailure));
}

template <typename Factory, typename OnResult, typename OnFailure>
QCoro::Task<void> TaskHandle::run(std::shared_ptr<State> state, quint64 epoch, CancellationToken token, Factory factory,
                                  OnResult onResult, OnFailure onFailure)
{
    constexpr bool takesRun = std::is_invocable_v<Factory&, TaskRun>;
    using Argument = std::conditional_t<takesRun, TaskRun, CancellationToken>;
    using Result = typename std::invoke_result_t<Factory&, Argument>::value_type;
    using Stored = std::conditional_t<std::is_void_v<Result>, bool, Result>;

    Argument argument = makeArgument<Argument>(state, epoch, token);
    std::optional<Stored> value;
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<Result>) {
            co_await factory(argument);
            value.emplace(true);
        } else {
            Result result = co_await factory(argument);
            value.emplace(std::move(result));
        }
    } catch (...) {
        failure = std::current_exception();
    }

    if (!state->finish(epoch))
        co_return;
    try {
        if (failure) {
            if (!isCancellation(failure))
                onFailure(failure);
        } else if constexpr (std::is_void_v<Result>) {
            onResult();
        } else {
            onResult(std::move(*value));
        }
    } catch (...) {
        reportCallbackFailure(); // would otherwise vanish with the discarded task
    }
}

} // namespace palvine
