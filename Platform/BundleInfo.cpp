#include "Platform/BundleInfo.h"

#include "Platform/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

// The resource lives in a static library: it is registered explicitly.
static void initBundleInfoResource()
{
    Q_INIT_RESOURCE(BundleInfo);
}

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logBundleInfo, "Platform", "BundleInfo")

QJsonObject loadCompiledKeys()
{
    initBundleInfoResource();
    QFile file(QStringLiteral(":/Platform/BundleInfo.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(logBundleInfo) << "missing resource=BundleInfo.json";
        return {};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(logBundleInfo) << "unreadable resource=BundleInfo.json error=" << error.errorString();
        return {};
    }
    return document.object();
}

const QJsonObject& compiledKeys()
{
    static const QJsonObject keys = loadCompiledKeys();
    return keys;
}

} // namespace

std::optional<QJsonValue> BundleInfo::value(const QString& key)
{
    std::optional<QJsonValue> found;
    if (const std::optional<QString> override =
            key.isEmpty() ? std::nullopt : developmentVariable(key.toUtf8().constData()))
        found = QJsonValue(*override);
    else if (const auto compiled = compiledKeys().constFind(key); compiled != compiledKeys().constEnd())
        found = *compiled;
    if (found && key == QLatin1String(serviceAddressKey) && !(found->isString() && isHttpsAddress(found->toString()))) {
        qCWarning(logBundleInfo) << "refused key=" << key << "reason=not_https";
        return std::nullopt;
    }
    return found;
}

bool BundleInfo::developmentOverrides()
{
#ifdef PALVINE_DEVELOPMENT_OVERRIDES
    return true;
#else
    return false;
#endif
}

std::optional<QString> BundleInfo::developmentVariable(const char* name)
{
    if (!developmentOverrides() || !qEnvironmentVariableIsSet(name))
        return std::nullopt;
    return qEnvironmentVariable(name);
}

bool BundleInfo::isHttpsAddress(const QString& text)
{
    const QUrl address(text, QUrl::StrictMode);
    return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty();
}

std::optional<QString> BundleInfo::string(const QString& key)
{
    const std::optional<QJsonValue> found = value(key);
    if (!found || !found->isString())
        return std::nullopt;
    return found->toString();
}

} // namespace palvine
