#include "Platform/BundleInfo.h"

#include "Platform/Log.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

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
    if (!key.isEmpty()) {
        const QByteArray variable = key.toUtf8();
        if (qEnvironmentVariableIsSet(variable.constData()))
            return QJsonValue(qEnvironmentVariable(variable.constData()));
    }
    const auto found = compiledKeys().constFind(key);
    if (found == compiledKeys().constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> BundleInfo::string(const QString& key)
{
    const std::optional<QJsonValue> found = value(key);
    if (!found || !found->isString())
        return std::nullopt;
    return found->toString();
}

} // namespace palvine
