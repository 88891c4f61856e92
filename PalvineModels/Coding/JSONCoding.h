#pragma once

// The one JSON coder of the system. A record is a plain struct that lists its fields once, in its
// source file, so that its coder is compiled there and nowhere else:
//
//     // ChatLinkCard.h
//     struct ChatLinkCard {
//         QString title;
//         std::optional<qint64> short_;
//         static const auto& codingFields();
//     };
//     PALVINE_CODING_DECLARE(ChatLinkCard);
//
//     // ChatLinkCard.cpp
//     const auto& ChatLinkCard::codingFields()
//     {
//         using coding::field;
//         static const auto fields = std::make_tuple(field("title", &ChatLinkCard::title),
//                                                    field("short", &ChatLinkCard::short_));
//         return fields;
//     }
//     PALVINE_CODING_DEFINE(ChatLinkCard);
//
// and `coding::decode<ChatLinkCard>(json, options)` / `coding::encode(card, options)` derive the rest.
// (A record private to one source file may define `codingFields()` inline and skip both macros.)
// A required field (any non-optional member) must be present, not null (a JSONValue member excepted)
// and of its JSON type; a std::optional member that is missing or null is absent and is left out when
// encoding. Unknown keys are ignored. Enumerations list their wire strings in `EnumCoding<E>`.
// Types with rules of their own specialise `Coder<T>`. The field tables know nothing of the reader:
// JSON is read strictly (RFC 8259) into a ParsedJSON tree and written with Qt.

#include "PalvineModels/Coding/CodingError.h"
#include "PalvineModels/Coding/ParsedJSON.h"
#include "PalvineModels/Coding/SnakeCaseKeys.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/SafeInteger.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVarLengthArray>
#include <array>
#include <cmath>
#include <concepts>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace palvine::coding {

// How record field names become JSON keys: as they stand (local files, the script engine, hand-built
// bodies) or in snake case (the service's wire). Keys inside a JSONValue and keys of maps are never converted.
enum class KeyStrategy { propertyNames, snakeCase };

struct Options {
    KeyStrategy keys = KeyStrategy::propertyNames;
};

inline constexpr Options propertyNames{KeyStrategy::propertyNames};
inline constexpr Options wire{KeyStrategy::snakeCase};

// Field flags: `verbatimKey` keeps the key as written whatever the strategy; `nullWhenAbsent` writes an
// absent optional as JSON null instead of leaving it out. A type of their own, so that a flag is never
// taken for a field's fallback value.
struct FieldFlags {
    unsigned bits = 0;
    constexpr FieldFlags operator|(FieldFlags other) const { return {bits | other.bits}; }
    constexpr bool has(FieldFlags flag) const { return (bits & flag.bits) != 0; }
};
inline constexpr FieldFlags noFlags{0};
inline constexpr FieldFlags verbatimKey{1u << 0};
inline constexpr FieldFlags nullWhenAbsent{1u << 1};

template <typename Owner, typename Member> struct Field {
    const char* name;
    Member Owner::* member;
    FieldFlags flags = noFlags;
    std::optional<Member> fallback{}; // used when the key is missing or null, where a record says so
};

template <typename Owner, typename Member>
Field<Owner, Member> field(const char* name, Member Owner::* member, FieldFlags flags = noFlags)
{
    return Field<Owner, Member>{name, member, flags, std::nullopt};
}

// A field that takes `fallback` when its key is missing or holds null.
template <typename Owner, typename Member, typename Value>
    requires(!std::same_as<std::remove_cvref_t<Value>, FieldFlags>)
Field<Owner, Member> field(const char* name, Member Owner::* member, Value fallback, FieldFlags flags = noFlags)
{
    return Field<Owner, Member>{name, member, flags, Member(std::move(fallback))};
}

// The wire strings of an enumeration: specialise with `static constexpr std::array strings` of
// {case, "wire"} pairs, and optionally `static constexpr E fallback` for unrecognised strings.
template <typename E> struct EnumCoding;

template <typename E>
concept WireEnum = std::is_enum_v<E> && requires { EnumCoding<E>::strings; };

template <typename E>
concept HasEnumFallback = requires { EnumCoding<E>::fallback; };

template <WireEnum E> QString wireString(E value)
{
    for (const auto& [candidate, text] : EnumCoding<E>::strings) {
        if (candidate == value)
            return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return {};
}

// The case whose wire string is exactly `text`; the fallback case or absent when there is none.
template <WireEnum E> std::optional<E> fromWireString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::string_view wanted(utf8.constData(), size_t(utf8.size()));
    for (const auto& [candidate, wire] : EnumCoding<E>::strings) {
        if (wire == wanted)
            return candidate;
    }
    if constexpr (HasEnumFallback<E>)
        return EnumCoding<E>::fallback;
    return std::nullopt;
}

template <typename T>
concept Record = requires { T::codingFields(); };

template <typename T> struct Coder;

template <typename T> T decodeValue(const JSONNode& json, const Options& options);

template <typename T> QJsonValue encodeValue(const T& value, const Options& options);

namespace detail {

[[noreturn]] inline void typeMismatch(const char* expected)
{
    throw DecodingError(QStringLiteral("expected ") + QString::fromLatin1(expected));
}

template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};

// A record field's JSON key under one strategy, made once per type.
struct FieldKey {
    QString key;        // the key written when encoding and looked up first when decoding
    QString name;       // the field's own name
    QByteArray keyUTF8; // `key` and `name` as the reader's keys compare with them
    QByteArray nameUTF8;
    bool converted;         // snake case applies to this key
    bool directMatches;     // `key` converts back to `name` (acronyms do not)
    bool nameReadsAsItself; // a wire key spelled like `name` converts to `name`
};

FieldKey makeFieldKey(const char* name, FieldFlags flags, KeyStrategy strategy);

template <typename T> const std::vector<FieldKey>& recordKeys(KeyStrategy strategy)
{
    static const auto make = [](KeyStrategy s) {
        std::vector<FieldKey> keys;
        std::apply([&](const auto&... f) { (keys.push_back(makeFieldKey(f.name, f.flags, s)), ...); },
                   T::codingFields());
        return keys;
    };
    static const std::vector<FieldKey> plain = make(KeyStrategy::propertyNames);
    static const std::vector<FieldKey> snake = make(KeyStrategy::snakeCase);
    return strategy == KeyStrategy::snakeCase ? snake : plain;
}

// An object being decoded, its members listed once so that each field is a plain byte comparison
// away. On the wire a field's value sits under its snake-case key, or else under any key whose
// conversion back gives the field's name (a key without underscores reads as itself). Where a key
// repeats, its last value counts.
class WireObject {
public:
    explicit WireObject(const JSONNode& object);
    // The member's value, or null when there is none.
    const JSONNode* value(const FieldKey& key) const;

private:
    struct Member {
        std::string_view key;
        const JSONNode* value;
        bool hasUnderscore;
    };
    const JSONNode* find(std::string_view key) const;

    QVarLengthArray<Member, 24> m_members;
};

[[noreturn]] void missingRequired(bool null);

template <typename T, typename F>
void decodeField(T& record, const F& f, const WireObject& object, const FieldKey& key, const Options& options)
{
    using Member = std::remove_cvref_t<decltype(record.*(f.member))>;
    const JSONNode* value = object.value(key);
    try {
        if (!value || value->kind == JSONNode::Kind::null) {
            if (f.fallback) {
                record.*(f.member) = *f.fallback;
                return;
            }
            if constexpr (IsOptional<Member>::value) {
                record.*(f.member) = std::nullopt;
                return;
            } else if constexpr (std::is_same_v<Member, JSONValue>) {
                if (value) {
                    record.*(f.member) = JSONValue();
                    return;
                }
            }
            missingRequired(value != nullptr);
        }
        record.*(f.member) = decodeValue<Member>(*value, options);
    } catch (const DecodingError& error) {
        throw error.inside(key.key);
    }
}

template <typename T, typename F>
void encodeField(const T& record, const F& f, QJsonObject& object, const FieldKey& key, const Options& options)
{
    using Member = std::remove_cvref_t<decltype(record.*(f.member))>;
    const Member& value = record.*(f.member);
    if constexpr (IsOptional<Member>::value) {
        if (!value) {
            if (f.flags.has(nullWhenAbsent))
                object.insert(key.key, QJsonValue(QJsonValue::Null));
            return;
        }
    }
    object.insert(key.key, encodeValue<Member>(value, options));
}

} // namespace detail

// The generic coder of a record: its field table drives both directions. A record whose table lives in
// its source file instantiates it there (PALVINE_CODING_DEFINE); one with the table in its header uses
// it wherever it is coded.
template <typename T> struct RecordCoder {
    static T decode(const JSONNode& json, const Options& options)
    {
        if (json.kind != JSONNode::Kind::object)
            detail::typeMismatch("an object");
        const detail::WireObject object(json);
        const auto& keys = detail::recordKeys<T>(options.keys);
        T record{};
        size_t index = 0;
        std::apply([&](const auto&... f) { (detail::decodeField(record, f, object, keys[index++], options), ...); },
                   T::codingFields());
        return record;
    }
    static QJsonValue encode(const T& record, const Options& options)
    {
        QJsonObject object;
        const auto& keys = detail::recordKeys<T>(options.keys);
        size_t index = 0;
        std::apply([&](const auto&... f) { (detail::encodeField(record, f, object, keys[index++], options), ...); },
                   T::codingFields());
        return object;
    }
};

template <Record T> struct Coder<T> : RecordCoder<T> {};

template <> struct Coder<bool> {
    static bool decode(const JSONNode& json, const Options&)
    {
        if (json.kind != JSONNode::Kind::boolean)
            detail::typeMismatch("a boolean");
        return json.flag;
    }
    static QJsonValue encode(bool value, const Options&) { return value; }
};

template <typename I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct Coder<I> {
    static I decode(const JSONNode& json, const Options&)
    {
        // Integers written in the JSON text keep all 64 bits; other numbers must be integral and in range.
        std::optional<qint64> value;
        if (json.kind == JSONNode::Kind::integer)
            value = json.integer;
        else if (json.kind == JSONNode::Kind::number)
            value = exactInt64(json.number);
        else
            detail::typeMismatch("an integer");
        if (!value || !std::in_range<I>(*value))
            detail::typeMismatch("an integer in range");
        return I(*value);
    }
    static QJsonValue encode(I value, const Options&) { return qint64(value); }
};

template <> struct Coder<double> {
    static double decode(const JSONNode& json, const Options&)
    {
        if (!json.isNumber())
            detail::typeMismatch("a number");
        return json.toDouble();
    }
    static QJsonValue encode(double value, const Options&)
    {
        if (!std::isfinite(value))
            throw EncodingError("a JSON number must be finite");
        return value;
    }
};

template <> struct Coder<QString> {
    static QString decode(const JSONNode& json, const Options&)
    {
        if (json.kind != JSONNode::Kind::string)
            detail::typeMismatch("a string");
        return json.toQString();
    }
    static QJsonValue encode(const QString& value, const Options&) { return value; }
};

template <> struct Coder<JSONValue> {
    static JSONValue decode(const JSONNode& json, const Options&) { return JSONValue(json.toQt()); }
    static QJsonValue encode(const JSONValue& value, const Options&)
    {
        value.data(); // fails for a non-finite number, as the tree's own encoding does
        return value.qt();
    }
};

template <WireEnum E> struct Coder<E> {
    static E decode(const JSONNode& json, const Options&)
    {
        if (json.kind != JSONNode::Kind::string)
            detail::typeMismatch("a string");
        const std::string_view wanted = json.string();
        for (const auto& [candidate, wire] : EnumCoding<E>::strings) {
            if (wire == wanted)
                return candidate;
        }
        if constexpr (HasEnumFallback<E>)
            return EnumCoding<E>::fallback;
        throw DecodingError(QStringLiteral("unknown value \"") + json.toQString() + u'"');
    }
    static QJsonValue encode(E value, const Options&) { return wireString(value); }
};

template <typename T> struct Coder<std::optional<T>> {
    static std::optional<T> decode(const JSONNode& json, const Options& options)
    {
        if (json.kind == JSONNode::Kind::null)
            return std::nullopt;
        return decodeValue<T>(json, options);
    }
    static QJsonValue encode(const std::optional<T>& value, const Options& options)
    {
        return value ? encodeValue<T>(*value, options) : QJsonValue(QJsonValue::Null);
    }
};

template <typename List, typename Element> struct ListCoder {
    static List decode(const JSONNode& json, const Options& options)
    {
        if (json.kind != JSONNode::Kind::array)
            detail::typeMismatch("an array");
        List list;
        list.reserve(json.count);
        qsizetype index = 0;
        for (const JSONNode *element = json.first(), *end = json.next(); element != end; element = element->next()) {
            try {
                list.push_back(decodeValue<Element>(*element, options));
            } catch (const DecodingError& error) {
                throw error.inside(QStringLiteral("[%1]").arg(index));
            }
            ++index;
        }
        return list;
    }
    static QJsonValue encode(const List& list, const Options& options)
    {
        QJsonArray array;
        for (const auto& element : list)
            array.append(encodeValue<Element>(element, options));
        return array;
    }
};

template <typename T> struct Coder<QList<T>> : ListCoder<QList<T>, T> {};
template <> struct Coder<QStringList> : ListCoder<QStringList, QString> {};
template <typename T> struct Coder<std::vector<T>> : ListCoder<std::vector<T>, T> {};

// Maps from text: the keys are data, never converted. Where a key repeats, its last value counts.
template <typename Map, typename Element> struct MapCoder {
    static Map decode(const JSONNode& json, const Options& options)
    {
        if (json.kind != JSONNode::Kind::object)
            detail::typeMismatch("an object");
        Map map;
        for (const JSONNode *key = json.first(), *end = json.next(); key != end; key = key->next()->next()) {
            const QString text = key->toQString();
            try {
                map[text] = decodeValue<Element>(*key->next(), options);
            } catch (const DecodingError& error) {
                throw error.inside(text);
            }
        }
        return map;
    }
    static QJsonValue encode(const Map& map, const Options& options)
    {
        QJsonObject object;
        for (auto it = map.begin(); it != map.end(); ++it) {
            if constexpr (requires { it.key(); })
                object.insert(it.key(), encodeValue<Element>(it.value(), options));
            else
                object.insert(it->first, encodeValue<Element>(it->second, options));
        }
        return object;
    }
};

template <typename T> struct Coder<QMap<QString, T>> : MapCoder<QMap<QString, T>, T> {};
template <typename T> struct Coder<std::map<QString, T>> : MapCoder<std::map<QString, T>, T> {};

template <typename T> T decodeValue(const JSONNode& json, const Options& options)
{
    return Coder<T>::decode(json, options);
}

template <typename T> QJsonValue encodeValue(const T& value, const Options& options)
{
    return Coder<T>::encode(value, options);
}

// A tree in memory is read through the same strict reader as text: written out, then parsed.
QByteArray bytesOf(const JSONValue& json);

// Entry points over JSONValue and bytes.
template <typename T> T decode(const QByteArray& bytes, const Options& options = propertyNames)
{
    return ParsedJSON::with(bytes, [&](const JSONNode& root) { return Coder<T>::decode(root, options); });
}

template <typename T> T decode(const JSONValue& json, const Options& options = propertyNames)
{
    return decode<T>(bytesOf(json), options);
}

template <typename T> JSONValue encode(const T& value, const Options& options = propertyNames)
{
    return JSONValue(Coder<T>::encode(value, options));
}

template <typename T> QByteArray encodeToBytes(const T& value, const Options& options = propertyNames)
{
    return encode(value, options).data();
}

// `try?`: the decoded value, or absent when it does not decode.
template <typename T> std::optional<T> tryDecode(const JSONValue& json, const Options& options = propertyNames)
{
    try {
        return decode<T>(json, options);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace palvine::coding

// The coder of a record whose field table lives in its source file: declared after the record in its
// header, defined (with the table) in its source file.
#define PALVINE_CODING_DECLARE(Type)                                                                                   \
    template <> struct palvine::coding::Coder<Type> {                                                                  \
        static Type decode(const ::palvine::coding::JSONNode& json, const ::palvine::coding::Options& options);        \
        static QJsonValue encode(const Type& value, const ::palvine::coding::Options& options);                        \
    }

#define PALVINE_CODING_DEFINE(Type)                                                                                    \
    Type palvine::coding::Coder<Type>::decode(const ::palvine::coding::JSONNode& json,                                 \
                                              const ::palvine::coding::Options& options)                               \
    {                                                                                                                  \
        return ::palvine::coding::RecordCoder<Type>::decode(json, options);                                            \
    }                                                                                                                  \
    QJsonValue palvine::coding::Coder<Type>::encode(const Type& value, const ::palvine::coding::Options& options)      \
    {                                                                                                                  \
        return ::palvine::coding::RecordCoder<Type>::encode(value, options);                                           \
    }                                                                                                                  \
    static_assert(::palvine::coding::Record<Type>)
