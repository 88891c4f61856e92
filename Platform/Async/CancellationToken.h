#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace palvine {

namespace detail {
class CancellationState;
}

// Keeps a callback registered on a token; dropping it unregisters the callback.
class CancellationCallback {
public:
    CancellationCallback() = default;
    CancellationCallback(CancellationCallback&& other) noexcept;
    CancellationCallback& operator=(CancellationCallback&& other) noexcept;
    CancellationCallback(const CancellationCallback&) = delete;
    CancellationCallback& operator=(const CancellationCallback&) = delete;
    ~CancellationCallback();

    void reset();

private:
    friend class CancellationToken;
    CancellationCallback(std::weak_ptr<detail::CancellationState> state, quint64 id);

    std::weak_ptr<detail::CancellationState> m_state;
    quint64 m_id = 0;
};

// A cheap, copyable view of a cancellation flag. A default token is never cancelled.
// The flag may be read from any thread; callbacks run on the thread that cancels, which is the
// main thread wherever coroutines wait on them.
class CancellationToken {
public:
    CancellationToken() = default;

    bool isCancelled() const;
    // Throws CancellationError once cancelled; call it after each co_await before touching the owner.
    void checkCancelled() const;

    // Runs `callback` once on cancellation (at once when already cancelled). Callbacks must not throw.
    [[nodiscard]] CancellationCallback onCancel(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state);

    std::shared_ptr<detail::CancellationState> m_state;
};

// Owns the flag behind its tokens. Copies share the flag.
class CancellationSource {
public:
    CancellationSource();
    // A source that is also cancelled when `parent` is (and not the other way round).
    explicit CancellationSource(const CancellationToken& parent);

    CancellationToken token() const;
    bool isCancelled() const;
    // Sets the flag and runs the callbacks in the order they were registered. Later calls do nothing.
    void cancel();

private:
    std::shared_ptr<detail::CancellationState> m_state;
};

} // namespace palvine
