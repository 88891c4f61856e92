#include "PalvineKit/Shared/NativeMediaSemaphore.h"

#include "Platform/Async/CancellationError.h"

#include <QPointer>
#include <QTimer>

namespace palvine {

NativeMediaSemaphore::NativeMediaSemaphore(qint64 available, QObject* parent)
    : QObject(parent), m_available(std::max<qint64>(0, available))
{
}

NativeMediaSemaphore::~NativeMediaSemaphore()
{
    // A waiter never woken would never end: fail the ones still waiting.
    const auto waiters = std::exchange(m_waiters, {});
    for (const auto& [id, waiter] : waiters) {
        waiter->cancelled = true;
        if (waiter->handle)
            waiter->handle.resume();
    }
}

void NativeMediaSemaphore::Wait::await_resume() const
{
    if (!waiter->granted)
        throw CancellationError();
}

QCoro::Task<void> NativeMediaSemaphore::acquire(CancellationToken token)
{
    token.checkCancelled();
    if (m_available > 0) {
        --m_available;
        co_return;
    }
    const QUuid id = QUuid::createUuid();
    auto waiter = std::make_shared<Waiter>();
    m_waiters.append({id, waiter});
    // The callback runs inside cancel(): hop to the event loop before touching the queue.
    const auto onCancel = token.onCancel([self = QPointer(this), id] {
        QTimer::singleShot(0, self.data(), [self, id] {
            if (self)
                self->cancelWaiter(id);
        });
    });
    // A named awaiter: g++ 12 destroys a braced temporary inside co_await twice.
    Wait wait{waiter};
    co_await wait;
}

void NativeMediaSemaphore::release()
{
    if (m_waiters.isEmpty()) {
        ++m_available;
        return;
    }
    const auto waiter = m_waiters.takeFirst().second;
    waiter->granted = true;
    if (waiter->handle)
        waiter->handle.resume();
}

void NativeMediaSemaphore::cancelWaiter(const QUuid& id)
{
    for (qsizetype i = 0; i < m_waiters.size(); ++i) {
        if (m_waiters[i].first != id)
            continue;
        const auto waiter = m_waiters.takeAt(i).second;
        waiter->cancelled = true;
        if (waiter->handle)
            waiter->handle.resume();
        return;
    }
}

} // namespace palvine
