#include "Platform/Async/CancellationToken.h"

#include "Platform/Async/AsyncLog.h"
#include "Platform/Async/CancellationError.h"

#include <atomic>
#include <map>
#include <mutex>

namespace palvine {

PALVINE_LOG_CATEGORY(logAsync, "Platform", "Async")

namespace detail {

class CancellationState {
public:
    bool isCancelled() const { return m_cancelled.load(std::memory_order_acquire); }

    // Answers 0 when already cancelled: the caller runs the callback itself.
    quint64 add(std::function<void()>& callback)
    {
        const std::lock_guard lock(m_mutex);
        if (isCancelled())
            return 0;
        const quint64 id = m_nextId++;
        m_callbacks.emplace(id, std::move(callback));
        return id;
    }

    void remove(quint64 id)
    {
        const std::lock_guard lock(m_mutex);
        m_callbacks.erase(id);
    }

    void cancel()
    {
        if (m_cancelled.exchange(true, std::memory_order_acq_rel))
            return;
        // One at a time and outside the lock: a callback may resume a coroutine that drops
        // or adds registrations on this very state.
        for (;;) {
            std::function<void()> callback;
            {
                const std::lock_guard lock(m_mutex);
                if (m_callbacks.empty())
                    break;
                auto first = m_callbacks.begin();
                callback = std::move(first->second);
                m_callbacks.erase(first);
            }
            try {
                callback();
            } catch (...) {
                qCCritical(logAsync) << "cancel-callback-threw";
            }
        }
    }

    CancellationCallback parentLink;

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    quint64 m_nextId = 1;
    std::map<quint64, std::function<void()>> m_callbacks; // keyed by registration order
};

} // namespace detail

CancellationCallback::CancellationCallback(std::weak_ptr<detail::CancellationState> state, quint64 id)
    : m_state(std::move(state)), m_id(id)
{
}

CancellationCallback::CancellationCallback(CancellationCallback&& other) noexcept
    : m_state(std::move(other.m_state)), m_id(std::exchange(other.m_id, 0))
{
}

CancellationCallback& CancellationCallback::operator=(CancellationCallback&& other) noexcept
{
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancellationCallback::~CancellationCallback()
{
    reset();
}

void CancellationCallback::reset()
{
    if (auto state = m_state.lock(); state && m_id != 0)
        state->remove(m_id);
    m_state.reset();
    m_id = 0;
}

CancellationToken::CancellationToken(std::shared_ptr<detail::CancellationState> state) : m_state(std::move(state)) {}

bool CancellationToken::isCancelled() const
{
    return m_state && m_state->isCancelled();
}

void CancellationToken::checkCancelled() const
{
    if (isCancelled())
        throw CancellationError();
}

CancellationCallback CancellationToken::onCancel(std::function<void()> callback) const
{
    if (!m_state)
        return {};
    const quint64 id = m_state->add(callback);
    if (id == 0) {
        callback();
        return {};
    }
    return CancellationCallback(m_state, id);
}

CancellationSource::CancellationSource() : m_state(std::make_shared<detail::CancellationState>()) {}

CancellationSource::CancellationSource(const CancellationToken& parent) : CancellationSource()
{
    // The parent holds only a weak reference, so a long-lived parent keeps no finished child alive.
    m_state->parentLink = parent.onCancel([weak = std::weak_ptr(m_state)] {
        if (auto state = weak.lock())
            state->cancel();
    });
}

CancellationToken CancellationSource::token() const
{
    return CancellationToken(m_state);
}

bool CancellationSource::isCancelled() const
{
    return m_state->isCancelled();
}

void CancellationSource::cancel()
{
    // Held here: a callback may destroy this source.
    const auto state = m_state;
    state->cancel();
}

} // namespace palvine
