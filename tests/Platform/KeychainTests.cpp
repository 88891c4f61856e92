#include "Platform/Keychain.h"
#include "Platform/KeychainError.h"
#include "tests/support/CoroutineDriver.h"

#include <QCoro/QCoroTask>
#include <QUuid>
#include <gtest/gtest.h>

using palvine::Keychain;
namespace test = palvine::test;

namespace {

using test::finish;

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
