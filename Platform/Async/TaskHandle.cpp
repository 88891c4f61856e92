#include "Platform/Async/TaskHandle.h"

#include "Platform/Async/AsyncLog.h"

namespace palvine {

void TaskHandle::LogFailure::operator()(std::exception_ptr error) const
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        qCWarning(logAsync) << "task-failed error=" << exception.what();
    } catch (...) {
        qCWarning(logAsync) << "task-failed error=unknown";
    }
}

TaskHandle::TaskHandle(QObject* owner) : m_state(std::make_shared<State>())
{
    m_state->owner = owner;
    m_state->hasOwner = owner != nullptr;
    if (owner) {
        m_ownerGone = QObject::connect(owner, &QObject::destroyed, [weak = std::weak_ptr(m_state)] {
            if (auto state = weak.lock())
                state->cancel();
        });
    }
}

TaskHandle::~TaskHandle()
{
    QObject::disconnect(m_ownerGone);
    const auto state = m_state;
    state->closed = true;
    state->cancel();
}

void TaskHandle::cancel()
{
    const auto state = m_state;
    state->cancel();
}

bool TaskHandle::isRunning() const
{
    return m_state->running;
}

void detail::TaskState::cancel()
{
    ++epoch;
    running = false;
    // Moved out first: the cancelled coroutine may resume right here and start a new run.
    CancellationSource old = std::exchange(source, CancellationSource());
    old.cancel();
}

bool detail::TaskState::finish(quint64 runEpoch)
{
    if (epoch != runEpoch)
        return false;
    running = false;
    return true;
}

void TaskHandle::reportCallbackFailure()
{
    try {
        throw;
    } catch (const std::exception& exception) {
        qCCritical(logAsync) << "task-callback-threw error=" << exception.what();
    } catch (...) {
        qCCritical(logAsync) << "task-callback-threw error=unknown";
    }
}

} // namespace palvine
