#pragma once

#include "Platform/Async/CancellationError.h"
#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace palvine {

namespace detail {

// The shared state of a TaskHandle and its runs: a run is current while its epoch is the state's.
struct TaskState {
    quint64 epoch = 0;
    bool running = false;
    CancellationSource source;
    QPointer<QObject> owner;
    bool hasOwner = false;
    bool closed = false;

    void cancel();
    // Marks the run of `epoch` as ended; answers whether its outcome may still be applied.
    bool finish(quint64 runEpoch);
    bool isCurrent(quint64 runEpoch) const { return epoch == runEpoch && !closed && (!hasOwner || owner); }
};

} // namespace detail

// One run of a TaskHandle as its body sees it. The body awaits its work through the run:
// `co_await run(work)` resumes the body only while the run is current (the owner is alive and no newer
// start or cancel() came); otherwise the body ends there as a silent cancellation, so code after an
// await may use the owner freely. `token()` cancels the work itself.
class TaskRun {
public:
    CancellationToken token() const { return m_token; }
    bool isCurrent() const { return m_state->isCurrent(m_epoch); }
    // Throws CancellationError unless the run is current.
    void checkCurrent() const
    {
        if (!isCurrent())
            throw CancellationError();
    }

    // Awaits `work`; its value or error reaches the body only while the run is current.
    template <typename T> QCoro::Task<T> operator()(QCoro::Task<T> work) const
    {
        return guarded(*this, std::move(work));
    }

private:
    friend class TaskHandle;
    TaskRun(std::shared_ptr<const detail::TaskState> state, quint64 epoch, CancellationToken token)
        : m_state(std::move(state)), m_epoch(epoch), m_token(std::move(token))
    {
    }

    template <typename T> static QCoro::Task<T> guarded(TaskRun run, QCoro::Task<T> work);

    std::shared_ptr<const detail::TaskState> m_state;
    quint64 m_epoch;
    CancellationToken m_token;
};

template <typename T> QCoro::Task<T> TaskRun::guarded(TaskRun run, QCoro::Task<T> work)
{
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;
    std::optional<Stored> value;
    std::exception_ptr failure;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(work);
        } else {
            T result = co_await std::move(work);
            value.emplace(std::move(result));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure too: a body's catch block may touch the owner as much as the code after the await.
    run.checkCurrent();
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*value);
}

} // namespace palvine
