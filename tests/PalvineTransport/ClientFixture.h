#pragma once

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"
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

// The kind of the PalvineError a call failed with; absent for success or any other error.
inline std::optional<PalvineError::Kind> kindOf(const std::exception_ptr& error)
{
    const auto failure = palvineError(error);
    return failure ? std::optional(failure->kind()) : std::nullopt;
}

// A client of the local service with a signed-in token in a real keychain item of its own.
class ClientFixture : public LocalServiceFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the task now; the outcome fills in as the event loop runs.
    template <typename T> std::shared_ptr<Outcome<T>> start(QCoro::Task<T> task)
    {
        return startDriving(std::move(task));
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
