#include "PalvineModels/Coding/JSONCoding.h"

namespace palvine::coding {

QByteArray bytesOf(const JSONValue& json)
{
    try {
        return json.data();
    } catch (const EncodingError&) {
        throw DecodingError(QStringLiteral("a JSON number must be finite"));
    }
}

} // namespace palvine::coding

namespace palvine::coding::detail {

FieldKey makeFieldKey(const char* name, FieldFlags flags, KeyStrategy strategy)
{
    const QString fieldName = QString::fromUtf8(name);
    const bool converted = strategy == KeyStrategy::snakeCase && !flags.has(verbatimKey);
    const QString key = converted ? toSnakeCase(fieldName) : fieldName;
    return FieldKey{key,
                    fieldName,
                    key.toUtf8(),
                    fieldName.toUtf8(),
                    converted,
                    !converted || fromSnakeCase(key) == fieldName,
                    fromSnakeCase(fieldName) == fieldName};
}

void missingRequired(bool null)
{
    throw DecodingError(null ? QStringLiteral("required value is null") : QStringLiteral("required key is missing"));
}

WireObject::WireObject(const JSONNode& object)
{
    m_members.reserve(qsizetype(object.count));
    for (const JSONNode *key = object.first(), *end = object.next(); key != end; key = key->next()->next()) {
        const std::string_view text = key->string();
        m_members.append(Member{text, key->next(), text.find('_') != std::string_view::npos});
    }
}

const JSONNode* WireObject::find(std::string_view key) const
{
    for (qsizetype i = m_members.size() - 1; i >= 0; --i) {
        if (m_members[i].key == key)
            return m_members[i].value;
    }
    return nullptr;
}

const JSONNode* WireObject::value(const FieldKey& key) const
{
    const std::string_view wanted(key.keyUTF8.constData(), size_t(key.keyUTF8.size()));
    if (!key.converted)
        return find(wanted);
    if (key.directMatches) {
        if (const JSONNode* direct = find(wanted))
            return direct;
    }
    // Then the name as it stands before a converted key.
    const std::string_view name(key.nameUTF8.constData(), size_t(key.nameUTF8.size()));
    if (key.nameReadsAsItself && (name != wanted || !key.directMatches)) { // else just looked up
        if (const JSONNode* spelledAsName = find(name))
            return spelledAsName;
    }
    const JSONNode* converted = nullptr;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    for (const Member& member : m_members) {
        if (!member.hasUnderscore || member.key == wanted)
            continue;
        // The converted key begins with the key's first character or its lower case: most keys differ there.
        const char first = member.key.front();
        if (first >= 0 && !name.empty() && name.front() != first && name.front() != lower(first))
            continue;
        if (fromSnakeCaseEquals(QString::fromUtf8(member.key.data(), qsizetype(member.key.size())), key.name))
            converted = member.value;
    }
    return converted;
}

} // namespace palvine::coding::detail
