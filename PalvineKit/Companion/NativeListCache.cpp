#include "PalvineKit/Companion/NativeListCache.h"

#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineTransport/Transport/PalvineClient.h"
#include "Platform/PrivateFile.h"
#include "Platform/StandardPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

namespace palvine::NativeListCache {

namespace {

struct Memory {
    QHash<QString, JSONValue> table;
    QStringList recency; // oldest first
};

Memory& memory()
{
    static Memory shared;
    return shared;
}

QString folder()
{
    return StandardPaths::caches() + QLatin1Char('/') + QLatin1String(PalvineClient::listCacheFolder);
}

void store(const QString& key, const JSONValue& value)
{
    Memory& cache = memory();
    cache.table.insert(key, value);
    cache.recency.removeAll(key);
    cache.recency.append(key);
    while (cache.recency.size() > memoryLimit)
        cache.table.remove(cache.recency.takeFirst());
}

} // namespace

std::optional<QString> key(const QString& kind, const PalvineClient& client, const QString& petID)
{
    const std::optional<AuthUser>& user = client.auth().user();
    if (!user || user->id.isEmpty())
        return std::nullopt;
    return QStringList{kind, client.configuration().baseURL().toString(), user->id, petID, NativeCopy::locale()}.join(
        QLatin1Char('|'));
}

QString filePath(const QString& key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder() + QLatin1Char('/') + QString::fromLatin1(digest) + QStringLiteral(".json");
}

std::optional<JSONValue> read(const std::optional<QString>& key)
{
    if (!key)
        return std::nullopt;
    const auto found = memory().table.constFind(*key);
    if (found != memory().table.constEnd())
        return *found;
    QFile file(filePath(*key));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        const JSONValue value = JSONValue::decode(file.readAll());
        store(*key, value);
        return value;
    } catch (...) {
        return std::nullopt; // an unreadable document stays until it is overwritten
    }
}

void write(const JSONValue& value, const std::optional<QString>& key)
{
    if (!key)
        return;
    store(*key, value);
    try {
        StandardPaths::folder(folder());
        PrivateFile::write(value.data(), filePath(*key));
    } catch (...) {
        // The list stays in memory; the next answer tries the file again.
    }
}

void clearAll()
{
    memory().table.clear();
    memory().recency.clear();
    QDir(folder()).removeRecursively();
}

} // namespace palvine::NativeListCache
