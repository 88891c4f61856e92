#pragma once

#include "Platform/Async/CancellationError.h"
#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

namespace palvine {

// Child tasks that end together with their parent: cancelling the parent token (or the group)
// cancels every child, and join() waits until all of them have ended, cancelled ones included.
//
//     TaskGroup group(token);
//     group.start([client](CancellationToken child) { return client->prefetchClips(child); });
//     group.start([store](CancellationToken child) { return store->warmUp(child); });
//     co_await group.join();
class TaskGroup {
public:
    explicit TaskGroup(CancellationToken parent = {});
    // Cancels children still running. A destructor cannot wait: join() first where they must end.
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // `factory(CancellationToken)` returns a QCoro::Task<void>; it is kept alive until the child ends.
    // Nothing starts once the group is cancelled.
    template <typename Factory> void start(Factory factory);

    void cancel();
    CancellationToken token() const;

    // Ends when no child is running. Then rethrows the first failure of a child other than
    // cancellation, or throws CancellationError when the group was cancelled.
    QCoro::Task<void> join();

private:
    class JoinWait;
    struct State {
        CancellationSource source;
        int running = 0;
        std::exception_ptr firstFailure;
        std::vector<std::coroutine_handle<>> joiners;

        explicit State(const CancellationToken& parent);
        void childEnded(std::exception_ptr failure);
    };

    template <typename Factory> static QCoro::Task<void> runChild(std::shared_ptr<State> state, Factory factory);
    static QCoro::Task<void> joinAll(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};

template <typename Factory> void TaskGroup::start(Factory factory)
{
    if (m_state->source.isCancelled())
        return;
    ++m_state->running;
    runChild(m_state, std::move(factory));
}

template <typename Factory> QCoro::Task<void> TaskGroup::runChild(std::shared_ptr<State> state, Factory factory)
{
    std::exception_ptr failure;
    try {
        co_await factory(state->source.token());
    } catch (...) {
        failure = std::current_exception();
    }
    state->childEnded(failure);
}

} // namespace palvine
