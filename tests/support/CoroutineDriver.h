#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include "Platform/Async/CancellationError.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

// The one set of drivers that run coroutines to their end in tests.
namespace palvine::test {

// The outcome of a coroutine driven to its end by the event loop.
template <typename T> struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool finished = false;

    bool cancelled() const { return finished && isCancellation(error); }
    bool succeeded() const { return finished && !error; }

    template <typename E> std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& caught) {
            return caught;
        } catch (...) {
            return std::nullopt;
        }
    }
};

// What an error is, for failure messages.
inline std::string describe(const std::exception_ptr& error)
{
    if (!error)
        return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "unknown error";
    }
}

// Runs `task` and fills `outcome` in as the event loop runs it.
template <typename T> QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> outcome)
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

// Starts the task now; the outcome fills in as the event loop runs.
template <typename T> std::shared_ptr<Outcome<T>> startDriving(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<Outcome<T>>();
    drive(std::move(task), outcome);
    return outcome;
}

// Runs the event loop until `done` holds or the hard limit passes, so a fault fails the test instead
// of hanging it. Answers `done()`.
inline bool processEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const QDeadlineTimer deadline(limit);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return done();
}

// The same with the limit in milliseconds.
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10'000)
{
    return processEventsUntil(done, std::chrono::milliseconds(timeoutMs));
}

// Runs a coroutine to its end on the event loop (10 s hard limit) and answers its outcome.
template <typename T> Outcome<T> run(QCoro::Task<T> task)
{
    auto outcome = startDriving(std::move(task));
    spinUntil([&] { return outcome->finished; });
    return *outcome;
}

// Lets queued events and bus messages arrive for a short while.
inline void settle(int ms = 150)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// QCoro's waitFor never returns when the task throws: the failure is carried out by hand instead.
template <typename T> QCoro::Task<std::optional<T>> catching(QCoro::Task<T> task, std::exception_ptr* failure)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        *failure = std::current_exception();
        co_return std::nullopt;
    }
}

inline QCoro::Task<bool> catching(QCoro::Task<void> task, std::exception_ptr* failure)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *failure = std::current_exception();
    }
    co_return true;
}

// Runs `task` to its end in a nested loop and answers its value, or throws its error.
template <typename T> T finish(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    auto result = QCoro::waitFor(catching(std::move(task), &failure));
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace palvine::test
