#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineTransport/Transport/ReplySnapshots.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace palvine {

// Keeps the last good body of selected service replies on disk, one file per reply name for the one
// active account, each wrapped in a versioned envelope {"schema": N, "data": "<Base64>"}. Files are
// written atomically and durably; a file that cannot be read back, carries another schema or does not
// decode is deleted when it is read. No operation fails toward the caller: failures are logged.
class NativeSnapshotStore final : public ReplySnapshots {
public:
    static constexpr qint64 maximumBytes = 16 * 1024 * 1024;

    // `directory` is the base folder; the user's data folder when absent. Touches no file.
    NativeSnapshotStore(const QString& scope, std::optional<QString> directory, qint64 schema);

    const QString& root() const { return m_root; }
    qint64 schema() const { return m_schema; }
    const std::optional<QString>& account() const { return m_account; }

    // Makes `account` the active one and deletes every other account's snapshots of this scope.
    void activate(const QString& account);
    void write(const QByteArray& data, const QString& name, const QString& account);
    // The payload decoded as T with `options`; nothing when absent, unreadable or not decodable.
    template <typename T>
    std::optional<T> read(const QString& name, const QString& account, const coding::Options& options = coding::wire);
    // Hands the stored payload to `decode`, which throws when it cannot use it. False when nothing usable
    // was stored.
    bool readData(const QString& name, const QString& account, const std::function<void(const QByteArray&)>& decode);
    void remove(const QString& name, const QString& account);
    // Without an account, or with the active one: becomes inactive and deletes the scope folder.
    void clear(const std::optional<QString>& account = std::nullopt);

    // The file of a snapshot; empty when the store is not active for `account`.
    QString fileFor(const QString& name, const QString& account) const;

    // ReplySnapshots
    QCoro::Task<void> activateAccount(QString account) override;
    QCoro::Task<void> save(QByteArray data, QString key, QString account) override;
    QCoro::Task<bool> load(QString key, QString account, std::function<void(const QByteArray&)> decode) override;
    QCoro::Task<void> removeSnapshot(QString key, QString account) override;
    QCoro::Task<void> clearAccount(std::optional<QString> account) override;

    // The envelope's bytes, and its payload back; decoding throws for anything but a well-formed envelope.
    static QByteArray encodeEnvelope(qint64 schema, const QByteArray& data);
    static std::pair<qint64, QByteArray> decodeEnvelope(const QByteArray& bytes);

private:
    bool isActive(const QString& account) const { return m_account && *m_account == account; }

    QString m_root;
    qint64 m_schema;
    std::optional<QString> m_account;
};

template <typename T>
std::optional<T> NativeSnapshotStore::read(const QString& name, const QString& account, const coding::Options& options)
{
    std::optional<T> value;
    readData(name, account, [&](const QByteArray& data) { value.emplace(coding::decode<T>(data, options)); });
    return value;
}

} // namespace palvine
