#pragma once

#include "Platform/Async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QUuid>

#include <coroutine>
#include <memory>

namespace palvine {

// A counting semaphore for media jobs on the main thread: callers without a free permit wait first
// in, first out; a waiter whose token is cancelled stops waiting and fails without a permit.
class NativeMediaSemaphore : public QObject {
    Q_OBJECT
public:
    explicit NativeMediaSemaphore(qint64 available, QObject* parent = nullptr);
    ~NativeMediaSemaphore() override;

    // Ends holding a permit, or with CancellationError holding none. Every success needs one release().
    QCoro::Task<void> acquire(CancellationToken token = {});
    // Hands the permit to the oldest waiter, or adds one to the free permits.
    void release();
    // Fails that waiter if it still waits; anything else is left alone.
    void cancelWaiter(const QUuid& id);

    qint64 available() const { return m_available; }
    qsizetype waiting() const { return m_waiters.size(); }

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        bool granted = false;
        bool cancelled = false;
    };
    struct Wait {
        std::shared_ptr<Waiter> waiter;
        bool await_ready() const noexcept { return waiter->granted || waiter->cancelled; }
        void await_suspend(std::coroutine_handle<> handle) noexcept { waiter->handle = handle; }
        void await_resume() const;
    };

    qint64 m_available;
    QList<std::pair<QUuid, std::shared_ptr<Waiter>>> m_waiters;
};

} // namespace palvine
