#pragma once

#include "Platform/Async/CancellationError.h"
#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace palvine {

// One result awaited by several coroutines: the first get() starts the work, every caller receives
// a copy of the same value or the same exception. The result is kept until reset().
//
//     SharedResult<Config> m_config{[client](CancellationToken t) { return client->fetchConfig(t); }};
//     Config config = co_await m_config.get(token);
template <typename T> class SharedResult {
public:
    using Work = std::function<QCoro::Task<T>(CancellationToken)>;

    explicit SharedResult(Work work) : m_work(std::move(work)) {}
    // Cancels work still running; its waiters end with CancellationError.
    ~SharedResult()
    {
        if (m_run && !m_run->outcome)
            m_run->source.cancel();
    }
    SharedResult(const SharedResult&) = delete;
    SharedResult& operator=(const SharedResult&) = delete;

    // A waiter whose own token is cancelled stops waiting (CancellationError); the work goes on for others.
    QCoro::Task<T> get(CancellationToken waiter = {})
    {
        if (!m_run) {
            m_run = std::make_shared<Run>();
            runWork(m_run, m_work);
        }
        return wait(m_run, std::move(waiter));
    }

    // Forgets the result: the next get() starts the work again. Waiters of a run still going keep it.
    void reset() { m_run.reset(); }

private:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    class Wait;

    struct Run {
        CancellationSource source;
        std::optional<std::variant<Stored, std::exception_ptr>> outcome;
        std::vector<Wait*> waiters;

        void finish(std::variant<Stored, std::exception_ptr> result)
        {
            outcome = std::move(result);
            // One at a time: a woken waiter may cancel or add others.
            while (!waiters.empty()) {
                Wait* next = waiters.front();
                waiters.erase(waiters.begin());
                next->wake();
            }
        }
    };

    class Wait {
    public:
        Wait(std::shared_ptr<Run> run, CancellationToken token) : m_run(std::move(run)), m_token(std::move(token)) {}
        Wait(Wait&&) noexcept = default; // moved into the frame before it suspends
        Wait& operator=(Wait&&) = delete;

        bool await_ready() const noexcept { return m_run->outcome || m_token.isCancelled(); }

        void await_suspend(std::coroutine_handle<> waiting)
        {
            m_waiting = waiting;
            m_run->waiters.push_back(this);
            // The token was not cancelled in await_ready, so this does not run the callback at once.
            m_cancelled = m_token.onCancel([this] {
                std::erase(m_run->waiters, this);
                wake();
            });
        }

        T await_resume() const
        {
            m_token.checkCancelled();
            const auto& outcome = *m_run->outcome;
            if (const auto* error = std::get_if<std::exception_ptr>(&outcome))
                std::rethrow_exception(*error);
            if constexpr (!std::is_void_v<T>)
                return std::get<Stored>(outcome);
        }

        void wake()
        {
            m_cancelled.reset();
            std::exchange(m_waiting, {}).resume();
        }

    private:
        std::shared_ptr<Run> m_run;
        CancellationToken m_token;
        CancellationCallback m_cancelled;
        std::coroutine_handle<> m_waiting;
    };

    // Takes its own copy of the work: its captures must outlive this object if it is destroyed mid-run.
    static QCoro::Task<void> runWork(std::shared_ptr<Run> run, Work work)
    {
        std::optional<std::variant<Stored, std::exception_ptr>> result;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await work(run->source.token());
                result.emplace(std::in_place_index<0>);
            } else {
                T value = co_await work(run->source.token());
                result.emplace(std::in_place_index<0>, std::move(value));
            }
        } catch (...) {
            result.emplace(std::in_place_index<1>, std::current_exception());
        }
        run->finish(std::move(*result));
    }

    static QCoro::Task<T> wait(std::shared_ptr<Run> run, CancellationToken token)
    {
        co_return co_await Wait(std::move(run), std::move(token));
    }

    Work m_work;
    std::shared_ptr<Run> m_run;
};

} // namespace palvine
