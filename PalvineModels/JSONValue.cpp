#include "PalvineModels/JSONValue.h"

#include "PalvineModels/Coding/CodingError.h"
#include "PalvineModels/Coding/ParsedJSON.h"
#include "PalvineModels/SafeInteger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace palvine {

namespace {

QJsonArray toQt(const JSONValue::Array& array)
{
    QJsonArray result;
    for (const JSONValue& element : array)
        result.append(element.qt());
    return result;
}

QJsonObject toQt(const JSONValue::Object& object)
{
    QJsonObject result;
    for (auto it = object.begin(); it != object.end(); ++it)
        result.insert(it.key(), it.value().qt());
    return result;
}

bool isFiniteTree(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return isFiniteTree(v); });
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(), [](const QJsonValue& v) { return isFiniteTree(v); });
    }
    default:
        return true;
    }
}

} // namespace

JSONValue::JSONValue(const Object& object) : m_value(toQt(object)) {}

JSONValue::JSONValue(const Array& array) : m_value(toQt(array)) {}

JSONValue::JSONValue(const QJsonValue& value) : m_value(value.isUndefined() ? QJsonValue(QJsonValue::Null) : value) {}

std::optional<JSONValue> JSONValue::decodeIfValid(const QByteArray& json)
{
    try {
        return decode(json);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

JSONValue JSONValue::decode(const QByteArray& json)
{
    // The strict reader decides what is JSON; Qt's parser, faster at building its own tree, then builds it
    // from a text known to be valid (its document parser takes containers only: a bare value is read as
    // the one element of an array).
    const bool container = coding::ParsedJSON::with(json, [](const coding::JSONNode& root) {
        return root.kind == coding::JSONNode::Kind::array || root.kind == coding::JSONNode::Kind::object;
    });
    QJsonParseError error{};
    if (container) {
        const QJsonDocument document = QJsonDocument::fromJson(json, &error);
        if (error.error == QJsonParseError::NoError)
            return document.isObject() ? JSONValue(QJsonValue(document.object()))
                                       : JSONValue(QJsonValue(document.array()));
    } else {
        const QJsonDocument document = QJsonDocument::fromJson('[' + json + ']', &error);
        if (error.error == QJsonParseError::NoError && document.array().size() == 1)
            return JSONValue(document.array().at(0));
    }
    // Valid JSON that Qt cannot hold (an integer past 64 bits): the strict reader's own tree.
    return coding::ParsedJSON::with(json, [](const coding::JSONNode& root) { return JSONValue(root.toQt()); });
}

JSONValue::Kind JSONValue::kind() const
{
    switch (m_value.type()) {
    case QJsonValue::Object:
        return Kind::object;
    case QJsonValue::Array:
        return Kind::array;
    case QJsonValue::String:
        return Kind::string;
    case QJsonValue::Double:
        return Kind::number;
    case QJsonValue::Bool:
        return Kind::boolean;
    default:
        return Kind::null;
    }
}

JSONValue::Array JSONValue::array() const
{
    Array result;
    if (!m_value.isArray())
        return result;
    const QJsonArray array = m_value.toArray();
    result.reserve(array.size());
    for (const QJsonValue& element : array)
        result.append(JSONValue(element));
    return result;
}

JSONValue::Object JSONValue::object() const
{
    Object result;
    if (!m_value.isObject())
        return result;
    const QJsonObject object = m_value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it)
        result.insert(it.key(), JSONValue(it.value()));
    return result;
}

JSONValue JSONValue::operator[](const QString& key) const
{
    if (!m_value.isObject())
        return {};
    return JSONValue(m_value.toObject().value(key));
}

JSONValue JSONValue::setting(const QString& key, const JSONValue& value) const
{
    QJsonObject object = m_value.isObject() ? m_value.toObject() : QJsonObject();
    object.insert(key, value.m_value);
    return JSONValue(QJsonValue(object));
}

QString JSONValue::selfID() const
{
    const JSONValue id = (*this)[QStringLiteral("id")];
    if (id.kind() == Kind::string)
        return id.string();
    if (id.kind() == Kind::number) {
        const auto integer = truncatedInt64(id.number());
        return integer ? QString::number(*integer) : QString();
    }
    return {};
}

QString JSONValue::ledgerID() const
{
    return (*this)[QStringLiteral("key")].string();
}

qint64 JSONValue::tripDropID() const
{
    const JSONValue n = (*this)[QStringLiteral("n")];
    if (n.kind() != Kind::number)
        return 0;
    return truncatedInt64(n.number()).value_or(0);
}

QString JSONValue::lifeID() const
{
    const JSONValue subject = (*this)[QStringLiteral("subject")];
    if (subject.kind() == Kind::object) {
        const JSONValue id = subject[QStringLiteral("id")];
        if (id.kind() == Kind::string && !id.string().isEmpty())
            return subject[QStringLiteral("kind")].string() + u':' + id.string();
    }
    static const char* const keys[] = {"id",     "task_id", "look_id", "room_id", "slug",
                                       "giftId", "propId",  "place",   "key"};
    for (const char* key : keys) {
        const JSONValue value = (*this)[key];
        if (value.kind() == Kind::string && !value.string().isEmpty())
            return value.string();
    }
    if (kind() == Kind::string)
        return string();
    return {};
}

QByteArray JSONValue::data() const
{
    if (!isFiniteTree(m_value))
        throw EncodingError("a JSON number must be finite");
    switch (m_value.type()) {
    case QJsonValue::Object:
        return QJsonDocument(m_value.toObject()).toJson(QJsonDocument::Compact);
    case QJsonValue::Array:
        return QJsonDocument(m_value.toArray()).toJson(QJsonDocument::Compact);
    default: {
        // The document writer takes containers only: write the value inside an array and unwrap it.
        const QByteArray wrapped = QJsonDocument(QJsonArray{m_value}).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    }
    }
}

bool JSONValue::equal(const QJsonValue& a, const QJsonValue& b)
{
    const auto normalized = [](QJsonValue::Type type) {
        return type == QJsonValue::Undefined ? QJsonValue::Null : type;
    };
    if (normalized(a.type()) != normalized(b.type()))
        return false;
    switch (a.type()) {
    case QJsonValue::Double:
        return a.toDouble() == b.toDouble();
    case QJsonValue::Array: {
        const QJsonArray left = a.toArray(), right = b.toArray();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!equal(left.at(i), right.at(i)))
                return false;
        }
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject left = a.toObject(), right = b.toObject();
        if (left.size() != right.size())
            return false;
        for (auto it = left.begin(); it != left.end(); ++it) {
            const auto other = right.constFind(it.key());
            if (other == right.constEnd() || !equal(it.value(), other.value()))
                return false;
        }
        return true;
    }
    case QJsonValue::String:
        return a.toString() == b.toString();
    case QJsonValue::Bool:
        return a.toBool() == b.toBool();
    default:
        return true;
    }
}

} // namespace palvine
