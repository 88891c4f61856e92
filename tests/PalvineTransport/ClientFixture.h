#pragma once

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/LocalServiceFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <exception>
#include <functional>
#include <optional>
#include <variant>

namespace palvine::test {

// The outcome of a coroutine driven to its end by the event loop.
template <typename T> struct Outcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool finished = false;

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

// The kind of the PalvineError a call failed with; absent for success or any other error.
inline std::optional<PalvineError::Kind> kindOf(const std::exception_ptr& error)
{
    const auto failure = palvineError(error);
    return failure ? std::optional(failure->kind()) : std::nullopt;
}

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

// Runs the event loop until `done` holds or ten seconds pass (the hard time-out of a hung test).
inline bool spinUntil(const std::function<bool()>& done, int timeoutMs = 10'000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// A client of the local service with a signed-in token in a real keychain item of its own.
class ClientFixture : public LocalServiceFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the task now; the outcome fills in as the event loop runs.
    template <typename T> std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
    {
        auto outcome = std::make_shared<Outcome<T>>();
        drive(std::move(task), outcome);
        return outcome;
    }

    template <typename T> Outcome<T> run(QCoro::Task<T> task)
    {
        auto outcome = start(std::move(task));
        EXPECT_TRUE(spinUntil([&] { return outcome->finished; })) << "the call did not end";
        return *outcome;
    }

    // Stores (or with no value, deletes) the session token through the client's store.
    void setToken(std::optional<QString> token);
    // Signs user `id` in through the real session check: the service's session answer names the user
    // of the stored token.
    void signInAs(const QString& id);
    std::unique_ptr<PalvineClient> makeClient(qint64 clientBuild = 100, QUrl base = {});

    QString keychainService;
    std::shared_ptr<SystemCredentialStore> store;
    std::shared_ptr<AuthSession> auth;
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<PalvineClient> client;
    // The local state (snapshots, saved media) of the clients made here, apart for every test.
    QTemporaryDir localState;
};

} // namespace palvine::test
