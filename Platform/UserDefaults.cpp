#include "Platform/UserDefaults.h"

#include "Platform/Log.h"
#include "Platform/PlatformError.h"
#include "Platform/PrivateFile.h"
#include "Platform/StandardPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <map>
#include <memory>

namespace palvine {

namespace {

PALVINE_LOG_CATEGORY(logUserDefaults, "Platform", "UserDefaults")

constexpr QLatin1String kBool("bool");
constexpr QLatin1String kInteger("integer");
constexpr QLatin1String kDouble("double");
constexpr QLatin1String kString("string");
constexpr QLatin1String kStringList("stringList");
constexpr QLatin1String kBytes("bytes");
constexpr QLatin1String kJSON("json");

// The file is one JSON object: key -> {"type": ..., "value": ...}. Entries are kept as JSON values in
// the settings map, so an entry this build does not understand survives a write.
bool readJSON(QIODevice& device, QSettings::SettingsMap& map)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(device.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // Kept aside rather than overwritten by the next write.
        if (auto* file = qobject_cast<QFile*>(&device)) {
            const QString aside = file->fileName() + QStringLiteral(".broken");
            QFile::remove(aside);
            QFile::rename(file->fileName(), aside);
            qCWarning(logUserDefaults) << "unreadable file=" << file->fileName() << "movedTo=" << aside;
            try {
                // The write that follows replaces this file and keeps its mode.
                PrivateFile::create(file->fileName());
            } catch (const PlatformError& error) {
                qCWarning(logUserDefaults) << "not private file=" << file->fileName() << "error=" << error.message();
            }
        }
        return false;
    }
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        map.insert(it.key(), QVariant::fromValue(QJsonValue(it.value())));
    return true;
}

bool writeJSON(QIODevice& device, const QSettings::SettingsMap& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), it.value().value<QJsonValue>());
    const QByteArray data = QJsonDocument(object).toJson(QJsonDocument::Indented);
    return device.write(data) == data.size();
}

QSettings::Format jsonFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readJSON, writeJSON, Qt::CaseSensitive);
    return format;
}

// QSettings reads "/" and "\" as group separators; they are escaped so that every key stays one key.
QString settingsKey(const QString& key)
{
    QString escaped = key;
    escaped.replace(u'%', QStringLiteral("%25"));
    escaped.replace(u'/', QStringLiteral("%2F"));
    escaped.replace(u'\\', QStringLiteral("%5C"));
    return escaped;
}

// QSettings replaces the file through QSaveFile, which keeps the mode of the file it replaces but makes
// a new one readable by others: the folder and the file are made private before every write.
void makePrivate(const QString& fileName)
{
    try {
        StandardPaths::folder(QFileInfo(fileName).absolutePath());
        PrivateFile::create(fileName);
    } catch (const PlatformError& error) {
        qCWarning(logUserDefaults) << "not private file=" << fileName << "error=" << error.message();
    }
}

void checkFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0)))
        throw PlatformError(QStringLiteral("Not a usable user-defaults suite name: \"%1\"").arg(name));
}

UserDefaults& shared(const QString& fileName)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<UserDefaults>> instances;
    const QMutexLocker locker(&mutex);
    auto& instance = instances[fileName];
    if (!instance)
        instance = std::make_unique<UserDefaults>(fileName);
    return *instance;
}

} // namespace

UserDefaults& UserDefaults::standard()
{
    QString application = QCoreApplication::applicationName();
    application.replace(u'/', u'_');
    if (application.isEmpty() || application == u"." || application == u"..")
        application = QStringLiteral("palvine");
    const QString folder = StandardPaths::folder(StandardPaths::configuration() + QStringLiteral("/palvine"));
    return shared(folder + u'/' + application + QStringLiteral(".json"));
}

UserDefaults& UserDefaults::suite(const QString& name)
{
    checkFileName(name);
    const QString folder = StandardPaths::folder(StandardPaths::groupContainer() + QStringLiteral("/Preferences"));
    return shared(folder + u'/' + name + QStringLiteral(".json"));
}

UserDefaults::UserDefaults(const QString& fileName, QObject* parent)
    : QObject(parent), m_settings(fileName, jsonFormat())
{
}

QString UserDefaults::fileName() const
{
    return m_settings.fileName();
}

bool UserDefaults::contains(const QString& key) const
{
    if (key.isEmpty())
        return false;
    const QMutexLocker locker(&m_mutex);
    m_settings.sync();
    return m_settings.contains(settingsKey(key));
}

std::optional<QJsonValue> UserDefaults::stored(const QString& key, QLatin1String type) const
{
    if (key.isEmpty())
        return std::nullopt;
    const QMutexLocker locker(&m_mutex);
    m_settings.sync();
    const QVariant entry = m_settings.value(settingsKey(key));
    if (!entry.canConvert<QJsonValue>())
        return std::nullopt;
    const QJsonObject object = entry.value<QJsonValue>().toObject();
    if (object.value(QLatin1String("type")).toString() != type || !object.contains(QLatin1String("value")))
        return std::nullopt;
    return object.value(QLatin1String("value"));
}

void UserDefaults::store(const QString& key, QLatin1String type, const QJsonValue& value)
{
    if (key.isEmpty())
        throw PlatformError(QStringLiteral("A user-defaults key cannot be empty"));
    {
        const QMutexLocker locker(&m_mutex);
        const QJsonObject entry{{QLatin1String("type"), type}, {QLatin1String("value"), value}};
        makePrivate(m_settings.fileName());
        m_settings.setValue(settingsKey(key), QVariant::fromValue(QJsonValue(entry)));
        m_settings.sync();
        // QSettings keeps its first error; a format error of an earlier read is not a write failure.
        if (m_settings.status() == QSettings::AccessError)
            qCWarning(logUserDefaults) << "write failed file=" << m_settings.fileName() << "key=" << key;
    }
    emit changed(key);
}

std::optional<bool> UserDefaults::boolValue(const QString& key) const
{
    const auto value = stored(key, kBool);
    if (!value || !value->isBool())
        return std::nullopt;
    return value->toBool();
}

std::optional<qint64> UserDefaults::integerValue(const QString& key) const
{
    const auto value = stored(key, kInteger);
    if (!value || !value->isString())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value->toString().toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(const QString& key) const
{
    const auto value = stored(key, kDouble);
    if (!value || !value->isString())
        return std::nullopt;
    bool ok = false;
    const double number = QLocale::c().toDouble(value->toString(), &ok);
    return ok ? std::optional(number) : std::nullopt;
}

std::optional<QString> UserDefaults::stringValue(const QString& key) const
{
    const auto value = stored(key, kString);
    if (!value || !value->isString())
        return std::nullopt;
    return value->toString();
}

std::optional<QStringList> UserDefaults::stringListValue(const QString& key) const
{
    const auto value = stored(key, kStringList);
    if (!value || !value->isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : value->toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

std::optional<QByteArray> UserDefaults::bytesValue(const QString& key) const
{
    const auto value = stored(key, kBytes);
    if (!value || !value->isString())
        return std::nullopt;
    const auto decoded =
        QByteArray::fromBase64Encoding(value->toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

std::optional<QVariant> UserDefaults::variantValue(const QString& key) const
{
    const auto value = stored(key, kJSON);
    if (!value)
        return std::nullopt;
    return value->toVariant();
}

void UserDefaults::setBool(const QString& key, bool value)
{
    store(key, kBool, value);
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    // As text: a JSON number would lose integers beyond 2^53.
    store(key, kInteger, QString::number(value));
}

void UserDefaults::setDouble(const QString& key, double value)
{
    // As text: JSON has no NaN or infinities; the shortest form reads back to the same double.
    store(key, kDouble, QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest));
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    store(key, kString, value);
}

void UserDefaults::setStringList(const QString& key, const QStringList& value)
{
    store(key, kStringList, QJsonArray::fromStringList(value));
}

void UserDefaults::setBytes(const QString& key, const QByteArray& value)
{
    store(key, kBytes, QString::fromLatin1(value.toBase64()));
}

void UserDefaults::setVariant(const QString& key, const QVariant& value)
{
    const QJsonValue json = QJsonValue::fromVariant(value);
    const bool isNull = !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
    if (json.isNull() && !isNull)
        throw PlatformError(QStringLiteral("A value of type %1 has no JSON form (key \"%2\")")
                                .arg(QString::fromLatin1(value.typeName()), key));
    store(key, kJSON, json);
}

void UserDefaults::remove(const QString& key)
{
    if (key.isEmpty())
        return;
    {
        const QMutexLocker locker(&m_mutex);
        makePrivate(m_settings.fileName());
        m_settings.remove(settingsKey(key));
        m_settings.sync();
    }
    emit changed(key);
}

} // namespace palvine
