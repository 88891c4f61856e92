#pragma once

#include "PalvineModels/Chat/ChatEvent.h"
#include "Platform/Async/CancellationToken.h"

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>

namespace palvine {

// The events of one chat reply, in the order they were produced, buffered without bound. The stream
// ends normally or with one error; dropping it cancels the work that feeds it.
//
//     ChatEventStream stream = client.chat().stream(...);
//     while (std::optional<ChatEvent> event = co_await stream.next()) { ... }
class ChatEventStream {
    struct State;

public:
    // The producing side, kept by the work that feeds the stream.
    class Feed {
    public:
        explicit Feed(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        void yield(ChatEvent event) const;
        void finish() const;
        void fail(std::exception_ptr error) const;
        CancellationToken token() const;

    private:
        std::shared_ptr<State> m_state;
    };

    class Next {
    public:
        explicit Next(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        // Moved only before it suspends, as co_await does with a temporary.
        Next(Next&& other) noexcept : m_state(std::move(other.m_state)) {}
        Next& operator=(Next&&) = delete;
        ~Next();
        bool await_ready() const;
        void await_suspend(std::coroutine_handle<> waiting);
        // The next event; absent once the stream has ended normally; throws the stream's error.
        std::optional<ChatEvent> await_resume();

    private:
        std::shared_ptr<State> m_state;
    };

    ChatEventStream();
    ChatEventStream(ChatEventStream&&) noexcept = default;
    ChatEventStream& operator=(ChatEventStream&& other) noexcept;
    ChatEventStream(const ChatEventStream&) = delete;
    ChatEventStream& operator=(const ChatEventStream&) = delete;
    ~ChatEventStream();

    Next next() const { return Next(m_state); }
    void cancel() const;
    Feed feed() const { return Feed(m_state); }

private:
    struct State {
        std::deque<ChatEvent> events;
        bool ended = false;
        std::exception_ptr error;
        std::coroutine_handle<> waiting;
        CancellationSource source;

        void wake();
    };

    std::shared_ptr<State> m_state;
};

} // namespace palvine
