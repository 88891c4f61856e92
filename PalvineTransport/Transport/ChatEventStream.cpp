#include "PalvineTransport/Transport/ChatEventStream.h"

#include "Platform/Async/CancellationError.h"

namespace palvine {

void ChatEventStream::State::wake()
{
    if (waiting)
        std::exchange(waiting, {}).resume();
}

void ChatEventStream::Feed::yield(ChatEvent event) const
{
    if (m_state->ended)
        return;
    m_state->events.push_back(std::move(event));
    m_state->wake();
}

void ChatEventStream::Feed::finish() const
{
    if (m_state->ended)
        return;
    m_state->ended = true;
    m_state->wake();
}

void ChatEventStream::Feed::fail(std::exception_ptr error) const
{
    if (m_state->ended)
        return;
    m_state->ended = true;
    m_state->error = std::move(error);
    m_state->wake();
}

CancellationToken ChatEventStream::Feed::token() const
{
    return m_state->source.token();
}

ChatEventStream::Next::~Next()
{
    // A waiting consumer that goes away must not be resumed.
    if (m_state && m_state->waiting)
        m_state->waiting = {};
}

bool ChatEventStream::Next::await_ready() const
{
    return !m_state->events.empty() || m_state->ended;
}

void ChatEventStream::Next::await_suspend(std::coroutine_handle<> waiting)
{
    m_state->waiting = waiting;
}

std::optional<ChatEvent> ChatEventStream::Next::await_resume()
{
    if (!m_state->events.empty()) {
        ChatEvent event = std::move(m_state->events.front());
        m_state->events.pop_front();
        return event;
    }
    if (m_state->error)
        std::rethrow_exception(m_state->error);
    if (m_state->source.isCancelled())
        throw CancellationError();
    return std::nullopt;
}

ChatEventStream::ChatEventStream() : m_state(std::make_shared<State>()) {}

ChatEventStream& ChatEventStream::operator=(ChatEventStream&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_state = std::move(other.m_state);
    }
    return *this;
}

ChatEventStream::~ChatEventStream()
{
    cancel();
}

void ChatEventStream::cancel() const
{
    if (m_state)
        m_state->source.cancel();
}

} // namespace palvine
