#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace palvine {

// Keeps raw service answers per account for use without the network. The store itself belongs to
// the local stores; the client only hands it the answers it may keep.
class ReplySnapshots {
public:
    virtual ~ReplySnapshots();
    // Writes nothing unless the store is active for `account`; never fails toward the caller.
    virtual QCoro::Task<void> save(QByteArray data, QString key, QString account) = 0;
    // Hands the stored bytes of `key` to `decode`, which throws when it cannot use them; such a snapshot
    // is deleted. False when nothing usable is stored for `account` or the store is not active for it.
    virtual QCoro::Task<bool> load(QString key, QString account, std::function<void(const QByteArray&)> decode) = 0;
    // Makes `account` the active account and deletes every other account's snapshots.
    virtual QCoro::Task<void> activateAccount(QString account) = 0;
    virtual QCoro::Task<void> removeSnapshot(QString key, QString account) = 0;
    // Without an account, or with the active one: no account is active and every snapshot is deleted.
    virtual QCoro::Task<void> clearAccount(std::optional<QString> account) = 0;
};

} // namespace palvine
