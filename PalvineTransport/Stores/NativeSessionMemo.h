#pragma once

#include "Platform/Async/CancellationError.h"
#include "Platform/Async/CancellationToken.h"
#include "Platform/Async/SharedResult.h"

#include <QDateTime>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace palvine {

// Remembers one fetched value for a time-to-live and lets concurrent callers share one fetch. The
// owner can prime the value, forget it, or invalidate everything including a fetch in flight: a result
// of an ended era never reaches the cache or the callers of the new one.
template <typename T> class NativeSessionMemo {
public:
    using Fetch = std::function<QCoro::Task<T>(CancellationToken)>;

    explicit NativeSessionMemo(double ttl) : m_state(std::make_shared<State>()) { m_state->ttl = ttl; }
    ~NativeSessionMemo() { invalidate(); }
    NativeSessionMemo(const NativeSessionMemo&) = delete;
    NativeSessionMemo& operator=(const NativeSessionMemo&) = delete;

    double ttl() const { return m_state->ttl; }
    const std::optional<std::pair<T, QDateTime>>& cached() const { return m_state->cached; }
    bool isFetching() const { return m_state->pending != nullptr; }
    QUuid generation() const { return m_state->generation; }

    // A new era: drops the value and cancels the fetch in flight.
    void invalidate()
    {
        m_state->generation = QUuid::createUuid();
        m_state->cached.reset();
        m_state->pendingID = QUuid();
        m_state->pending.reset();
        // Waiters may still hold the fetch: cancel it outright; they end with its outcome.
        m_state->pendingCancel.cancel();
        m_state->pendingCancel = CancellationSource();
    }

    // Drops the value only; a fetch in flight still caches its value.
    void clear() { m_state->cached.reset(); }

    // Caches the pair only when nothing is cached.
    void seed(T value, QDateTime date)
    {
        if (!m_state->cached)
            m_state->cached.emplace(std::move(value), std::move(date));
    }

    // The cached value while fresh at `now`; else joins the fetch in flight or starts one. A waiter
    // whose era ended while it waited fails with CancellationError; a failing fetch fails every waiter.
    QCoro::Task<T> value(QDateTime now, Fetch fetch, CancellationToken token = {})
    {
        return valueOf(m_state, std::move(now), std::move(fetch), std::move(token));
    }

    static bool isFresh(const QDateTime& date, const QDateTime& now, double ttl)
    {
        // A date later than now counts as fresh.
        return double(date.msecsTo(now)) / 1000.0 < ttl;
    }

private:
    struct State {
        double ttl = 0;
        std::optional<std::pair<T, QDateTime>> cached;
        std::shared_ptr<SharedResult<T>> pending;
        QUuid pendingID;
        CancellationSource pendingCancel;
        QUuid generation = QUuid::createUuid();
    };

    // The state is shared with the frames, so a memo that goes away first leaves nothing dangling.
    static QCoro::Task<T> valueOf(std::shared_ptr<State> state, QDateTime now, Fetch fetch, CancellationToken token)
    {
        if (state->cached && isFresh(state->cached->second, now, state->ttl))
            co_return T(state->cached->first); // a copy: co_return would move from the member
        const QUuid generation = state->generation;
        if (!state->pending) {
            const QUuid id = QUuid::createUuid();
            const CancellationToken invalidated = state->pendingCancel.token();
            state->pendingID = id;
            state->pending = std::make_shared<SharedResult<T>>(
                [state, generation, now, fetch = std::move(fetch), id, invalidated](CancellationToken work) {
                    return run(state, generation, now, fetch, id, std::move(work), invalidated);
                });
        }
        const auto pending = state->pending;
        T value = co_await pending->get(std::move(token));
        if (state->generation != generation)
            throw CancellationError();
        co_return value;
    }

    // The fetch itself: caches its value for the era that started it, whoever still waits.
    static QCoro::Task<T> run(std::shared_ptr<State> state, QUuid generation, QDateTime now, Fetch fetch, QUuid id,
                              CancellationToken token, CancellationToken invalidated)
    {
        CancellationSource linked(token);
        const CancellationCallback link = invalidated.onCancel([linked]() mutable { linked.cancel(); });
        const auto settle = [&] {
            if (state->generation == generation && state->pendingID == id) {
                state->pendingID = QUuid();
                state->pending.reset(); // the running work keeps its own copy of this frame's inputs
            }
        };
        try {
            T value = co_await fetch(linked.token());
            if (state->generation != generation)
                throw CancellationError();
            state->cached.emplace(value, now);
            settle();
            co_return value;
        } catch (...) {
            settle();
            throw;
        }
    }

    std::shared_ptr<State> m_state;
};

} // namespace palvine
