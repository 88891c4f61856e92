#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <concepts>
#include <optional>

namespace palvine {

// The system's dynamic JSON value: null, bool, number (always a double), string, array or object.
// A plain value; copies share storage until written. Only `data()` and `jsonString()` can fail.
class JSONValue {
public:
    enum class Kind { object, array, string, number, boolean, null };
    using Object = QMap<QString, JSONValue>;
    using Array = QList<JSONValue>;

    JSONValue() = default; // null
    JSONValue(std::nullptr_t) {}
    // Only a real bool: pointers and other types must not turn into booleans silently.
    template <typename B>
        requires std::same_as<B, bool>
    JSONValue(B value) : m_value(value)
    {
    }
    JSONValue(double value) : m_value(value) {}
    JSONValue(int value) : m_value(double(value)) {}
    JSONValue(qint64 value) : m_value(double(value)) {}
    JSONValue(const QString& value) : m_value(value) {}
    explicit JSONValue(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    JSONValue(const Object& object);
    JSONValue(const Array& array);
    explicit JSONValue(const QJsonValue& value);

    // Parses one JSON value, bare top-level values included; throws DecodingError.
    static JSONValue decode(const QByteArray& json);
    // The same, answering nothing for text that is not JSON.
    static std::optional<JSONValue> decodeIfValid(const QByteArray& json);

    Kind kind() const;

    QString string() const { return m_value.isString() ? m_value.toString() : QString(); }
    double number() const { return m_value.isDouble() ? m_value.toDouble() : 0.0; }
    bool boolean() const { return m_value.isBool() && m_value.toBool(); }
    Array array() const;
    Object object() const;
    bool isNull() const { return m_value.isNull() || m_value.isUndefined(); }

    // The entry under `key`; null when this is not an object or has no such key.
    JSONValue operator[](const QString& key) const;
    JSONValue operator[](const char* key) const { return (*this)[QString::fromUtf8(key)]; }
    // A copy that is an object (empty when this is not one) with `key` set to `value`.
    JSONValue setting(const QString& key, const JSONValue& value) const;

    QString selfID() const;
    QString ledgerID() const;
    qint64 tripDropID() const;
    QString lifeID() const;

    // Compact JSON bytes; throws EncodingError when the tree holds a non-finite number.
    QByteArray data() const;
    QString jsonString() const { return QString::fromUtf8(data()); }

    friend bool operator==(const JSONValue& a, const JSONValue& b) { return equal(a.m_value, b.m_value); }

    // The underlying Qt value, for the coder.
    const QJsonValue& qt() const { return m_value; }

private:
    static bool equal(const QJsonValue& a, const QJsonValue& b);

    QJsonValue m_value{QJsonValue::Null};
};

} // namespace palvine
