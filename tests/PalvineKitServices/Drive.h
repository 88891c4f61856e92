#pragma once

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace palvine::test {

// Runs the event loop until `done` holds or the hard time-out passes.
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// Lets queued events and bus messages arrive for a short while.
inline void settle(int ms = 150)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

template <typename T> struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool finished = false;
};

template <typename T> QCoro::Task<void> driveInto(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome->value = true;
        } else {
            outcome->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
}

// Runs a coroutine to its end on the event loop (10 s hard time-out).
template <typename T> Outcome<T> run(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    driveInto(std::move(task), outcome);
    spinUntil([&] { return outcome->finished; });
    return *outcome;
}

} // namespace palvine::test
