#pragma once

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace palvine {

// Typed user preferences in a file, shared with other processes. The standard store belongs to this
// program; a named suite lives in the application-group container, so the widget host reads what the
// application writes. Keys are taken exactly as given ("palvine.water.log"): no character makes a
// group. Each value keeps its type on disk; a getter answers absent when the key is missing or holds
// another type. Every write reaches the disk before the setter returns; every read first picks up
// what another process wrote. The file is readable by the user only (0600, in folders of 0700).
// The object is safe to use from any thread.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    // The one object per file in this process. standard() answers the file
    // $XDG_CONFIG_HOME/palvine/<application name>.json; suite(name) answers
    // <group container>/Preferences/<name>.json. Both throw PlatformError when the folder cannot be
    // made; suite() also when the name is not one plain file name or no group is configured.
    static UserDefaults& standard();
    static UserDefaults& suite(const QString& name);

    // An object of its own on the file; prefer standard() and suite(), which share one per file.
    explicit UserDefaults(const QString& fileName, QObject* parent = nullptr);

    QString fileName() const;

    bool contains(const QString& key) const;

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QStringList> stringListValue(const QString& key) const;
    std::optional<QByteArray> bytesValue(const QString& key) const;
    // A value stored with setVariant(), as QJsonValue::toVariant() gives it.
    std::optional<QVariant> variantValue(const QString& key) const;

    // Setters throw PlatformError for an empty key, and setVariant() for a value that has no JSON form.
    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setStringList(const QString& key, const QStringList& value);
    void setBytes(const QString& key, const QByteArray& value);
    void setVariant(const QString& key, const QVariant& value);

    void remove(const QString& key);

signals:
    // A key was set or removed through this object.
    void changed(const QString& key);

private:
    std::optional<QJsonValue> stored(const QString& key, QLatin1String type) const;
    void store(const QString& key, QLatin1String type, const QJsonValue& value);

    mutable QMutex m_mutex;
    mutable QSettings m_settings;
};

} // namespace palvine
