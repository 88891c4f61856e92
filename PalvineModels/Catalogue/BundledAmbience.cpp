#include "PalvineModels/Catalogue/BundledAmbience.h"
#include "PalvineModels/JSONValue.h"

#include "PalvineModels/Core/AddressUserInfo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace palvine::BundledAmbience {

QSet<QString> readAllowedPaths(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<JSONValue> document = JSONValue::decodeIfValid(file.readAll());
    if (!document || !document->qt().isArray())
        return {};
    QSet<QString> paths;
    for (const QJsonValue& entry : document->qt().toArray()) {
        if (!entry.isString())
            return {}; // not an array of texts: nothing is allowed
        paths.insert(entry.toString());
    }
    return paths;
}

bool allows(const QUrl& address, const QUrl& origin, const QSet<QString>& allowedPaths)
{
    // QUrl keeps an absent scheme, host and port apart from present ones (empty text, port -1).
    if (address.scheme() != origin.scheme() || address.host() != origin.host() || address.port() != origin.port())
        return false;
    if (hasUserInfo(address) || address.hasQuery() || address.hasFragment())
        return false;
    return allowedPaths.contains(address.path());
}

bool allows(const QUrl& address, const QUrl& origin)
{
    // A function-local static is initialised once, thread-safely, on first use.
    static const QSet<QString> shipped = readAllowedPaths(QStringLiteral(":/PalvineModels/bundled-ambience.json"));
    return allows(address, origin, shipped);
}

} // namespace palvine::BundledAmbience
