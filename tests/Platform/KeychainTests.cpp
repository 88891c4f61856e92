#include "Platform/Keychain.h"
#include "Platform/KeychainError.h"

#include <QCoro/QCoroTask>
#include <QUuid>
#include <gtest/gtest.h>

using palvine::Keychain;

namespace {

// QCoro's waitFor never returns when the task throws; the failure is carried out by hand instead.
template <typename T> QCoro::Task<std::optional<T>> catching(QCoro::Task<T> task, std::exception_ptr* failure)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        *failure = std::current_exception();
        co_return std::nullopt;
    }
}

QCoro::Task<bool> catching(QCoro::Task<void> task, std::exception_ptr* failure)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *failure = std::current_exception();
    }
    co_return true;
}

template <typename T> T finish(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    auto result = QCoro::waitFor(catching(std::move(task), &failure));
    if (failure)
        std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace

// Runs against the Secret Service of the test session (scripts/test starts an unlocked keyring).
TEST(Keychain, WriteReadReplaceDeleteRoundTrip)
{
    const QString service = QStringLiteral("app.palvine.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString account = QStringLiteral("session");
    const QByteArray secret("token\0with\xff bytes", 17);

    try {
        EXPECT_EQ(finish(Keychain::read(service, account)), std::nullopt);
        finish(Keychain::write(service, account, secret));
        EXPECT_EQ(finish(Keychain::read(service, account)), secret);
        EXPECT_EQ(finish(Keychain::read(service, QStringLiteral("device"))), std::nullopt);

        finish(Keychain::write(service, account, QByteArray("second")));
        EXPECT_EQ(finish(Keychain::read(service, account)), QByteArray("second"));

        finish(Keychain::remove(service, account));
        EXPECT_EQ(finish(Keychain::read(service, account)), std::nullopt);
        finish(Keychain::remove(service, account)); // already gone: not an error
    } catch (const palvine::KeychainError& error) {
        FAIL() << "status " << error.status() << ": " << error.what();
    }
}
