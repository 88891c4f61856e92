#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

namespace palvine {

// Generic passwords in the user's keychain (the Secret Service), found by service and account.
// Failures throw KeychainError; secrets are never logged.
class Keychain {
public:
    // The stored bytes, or absent when there is no such item.
    static QCoro::Task<std::optional<QByteArray>> read(QString service, QString account);
    // Adds the item or replaces its secret.
    static QCoro::Task<void> write(QString service, QString account, QByteArray secret);
    // Deletes the item; a missing item is not an error.
    static QCoro::Task<void> remove(QString service, QString account);
};

} // namespace palvine
