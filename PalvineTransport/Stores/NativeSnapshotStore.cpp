#include "PalvineTransport/Stores/NativeSnapshotStore.h"
#include "PalvineModels/JSONValue.h"

#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/SafeInteger.h"
#include "PalvineTransport/Stores/HashedName.h"
#include "PalvineTransport/Stores/StoreFailure.h"
#include "Platform/Log.h"
#include "Platform/PlatformError.h"
#include "Platform/PrivateFile.h"
#include "Platform/StandardPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logSnapshots, "com.palvine.app", "Startup")

// What an interrupted atomic write leaves in a folder: never a committed snapshot.
const QString interruptedWritePrefix = QStringLiteral(".private-");

void logFailure(const char* event, std::exception_ptr error)
{
    qCCritical(logSnapshots).noquote() << QString::fromLatin1(event) << describeFailure(error);
}

[[noreturn]] void failWith(const QString& message)
{
    throw PlatformError(message);
}

QString defaultBase()
{
    try {
        return StandardPaths::applicationSupport();
    } catch (const PlatformError&) {
        return QDir::homePath() + QStringLiteral("/.local/share");
    }
}

void deleteEntry(const QFileInfo& entry)
{
    if (entry.isDir() && !entry.isSymLink()) {
        if (!QDir(entry.absoluteFilePath()).removeRecursively())
            failWith(QStringLiteral("cannot delete the folder %1").arg(entry.fileName()));
    } else if (!QFile::remove(entry.absoluteFilePath())) {
        failWith(QStringLiteral("cannot delete the file %1").arg(entry.fileName()));
    }
}

} // namespace

NativeSnapshotStore::NativeSnapshotStore(const QString& scope, std::optional<QString> directory, qint64 schema)
    : m_root((directory ? *directory : defaultBase()) + QStringLiteral("/PalvineSnapshots/") + hashedName(scope)),
      m_schema(schema)
{
}

QByteArray NativeSnapshotStore::encodeEnvelope(qint64 schema, const QByteArray& data)
{
    QJsonObject object;
    object.insert(QStringLiteral("schema"), double(schema));
    object.insert(QStringLiteral("data"), QString::fromLatin1(data.toBase64()));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::pair<qint64, QByteArray> NativeSnapshotStore::decodeEnvelope(const QByteArray& bytes)
{
    const std::optional<JSONValue> document = JSONValue::decodeIfValid(bytes);
    if (!document || !document->qt().isObject())
        throw DecodingError(QStringLiteral("the snapshot envelope is not a JSON object"));
    const QJsonObject object = document->qt().toObject();
    const QJsonValue schema = object.value(QStringLiteral("schema"));
    const std::optional<qint64> number = schema.isDouble() ? exactInt64(schema.toDouble()) : std::nullopt;
    if (!number)
        throw DecodingError(QStringLiteral("the snapshot envelope has no whole schema number"),
                            QStringLiteral("schema"));
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (!data.isString())
        throw DecodingError(QStringLiteral("the snapshot envelope has no data text"), QStringLiteral("data"));
    // Standard Base64 with padding only.
    const QByteArray text = data.toString().toLatin1();
    if (text.size() % 4 != 0)
        throw DecodingError(QStringLiteral("the snapshot data is not padded Base64"), QStringLiteral("data"));
    auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw DecodingError(QStringLiteral("the snapshot data is not Base64"), QStringLiteral("data"));
    return {*number, std::move(*decoded)};
}

QString NativeSnapshotStore::fileFor(const QString& name, const QString& account) const
{
    if (!isActive(account))
        return QString();
    return m_root + u'/' + hashedName(account) + u'/' + hashedName(name) + QStringLiteral(".json");
}

void NativeSnapshotStore::activate(const QString& account)
{
    m_account = account;
    try {
        StandardPaths::folder(m_root);
        const QString keep = hashedName(account);
        const QFileInfoList entries = QDir(m_root).entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName() != keep)
                deleteEntry(entry);
        }
        const QString folder = m_root + u'/' + keep;
        StandardPaths::folder(folder);
        if (::chmod(QFile::encodeName(folder).constData(), S_IRWXU) != 0)
            failWith(QStringLiteral("cannot protect the account folder: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno))));
        // Temporary files of writes cut short by a crash never became snapshots.
        const QFileInfoList leftovers = QDir(folder).entryInfoList(
            {interruptedWritePrefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
        for (const QFileInfo& leftover : leftovers)
            QFile::remove(leftover.absoluteFilePath());
    } catch (...) {
        logFailure("snapshot_activate_failed", std::current_exception());
    }
}

void NativeSnapshotStore::write(const QByteArray& data, const QString& name, const QString& account)
{
    if (!isActive(account) || data.size() > maximumBytes)
        return;
    try {
        PrivateFile::write(encodeEnvelope(m_schema, data), fileFor(name, account));
    } catch (...) {
        logFailure("snapshot_write_failed", std::current_exception());
    }
}

bool NativeSnapshotStore::readData(const QString& name, const QString& account,
                                   const std::function<void(const QByteArray&)>& decode)
{
    if (!isActive(account))
        return false;
    const QString path = fileFor(name, account);
    if (!QFileInfo::exists(path))
        return false;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            failWith(QStringLiteral("cannot read the snapshot: %1").arg(file.errorString()));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            failWith(QStringLiteral("cannot read the snapshot: %1").arg(file.errorString()));
        file.close();
        const auto [schema, data] = decodeEnvelope(bytes);
        if (schema != m_schema)
            throw PalvineError::invalidResponse();
        decode(data);
        return true;
    } catch (...) {
        QFile::remove(path);
        logFailure("snapshot_invalidated", std::current_exception());
        return false;
    }
}

void NativeSnapshotStore::remove(const QString& name, const QString& account)
{
    if (!isActive(account))
        return;
    const QString path = fileFor(name, account);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    try {
        deleteEntry(info);
    } catch (...) {
        logFailure("snapshot_remove_failed", std::current_exception());
    }
}

void NativeSnapshotStore::clear(const std::optional<QString>& account)
{
    if (account && !isActive(*account))
        return;
    m_account.reset();
    if (!QFileInfo::exists(m_root))
        return;
    try {
        if (!QDir(m_root).removeRecursively())
            failWith(QStringLiteral("cannot delete the snapshot folder"));
    } catch (...) {
        logFailure("snapshot_clear_failed", std::current_exception());
    }
}

QCoro::Task<void> NativeSnapshotStore::activateAccount(QString account)
{
    activate(account);
    co_return;
}

QCoro::Task<void> NativeSnapshotStore::save(QByteArray data, QString key, QString account)
{
    write(data, key, account);
    co_return;
}

QCoro::Task<bool> NativeSnapshotStore::load(QString key, QString account, std::function<void(const QByteArray&)> decode)
{
    co_return readData(key, account, decode);
}

QCoro::Task<void> NativeSnapshotStore::removeSnapshot(QString key, QString account)
{
    remove(key, account);
    co_return;
}

QCoro::Task<void> NativeSnapshotStore::clearAccount(std::optional<QString> account)
{
    clear(account);
    co_return;
}

} // namespace palvine
