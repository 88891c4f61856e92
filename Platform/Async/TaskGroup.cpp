#include "Platform/Async/TaskGroup.h"

namespace palvine {

// Suspends the joining coroutine until the last child has ended.
class TaskGroup::JoinWait {
public:
    explicit JoinWait(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    bool await_ready() const noexcept { return m_state->running == 0; }
    void await_suspend(std::coroutine_handle<> waiting) { m_state->joiners.push_back(waiting); }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<State> m_state;
};

TaskGroup::State::State(const CancellationToken& parent) : source(parent) {}

void TaskGroup::State::childEnded(std::exception_ptr failure)
{
    if (failure && !firstFailure && !isCancellation(failure))
        firstFailure = failure;
    if (--running > 0)
        return;
    // One at a time: a resumed joiner may start new children or join again.
    while (!joiners.empty() && running == 0) {
        const auto next = joiners.front();
        joiners.erase(joiners.begin());
        next.resume();
    }
}

TaskGroup::TaskGroup(CancellationToken parent) : m_state(std::make_shared<State>(parent)) {}

TaskGroup::~TaskGroup()
{
    cancel();
}

void TaskGroup::cancel()
{
    const auto state = m_state; // held: a child ending may destroy this group
    state->source.cancel();
}

CancellationToken TaskGroup::token() const
{
    return m_state->source.token();
}

QCoro::Task<void> TaskGroup::join()
{
    return joinAll(m_state);
}

QCoro::Task<void> TaskGroup::joinAll(std::shared_ptr<State> state)
{
    co_await JoinWait(state);
    if (state->firstFailure)
        std::rethrow_exception(state->firstFailure);
    state->source.token().checkCancelled();
}

} // namespace palvine
