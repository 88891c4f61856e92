#include "PalvineModels/Coding/JSONCoding.h"

namespace palvine::coding::detail {

WireObject::WireObject(const QJsonObject& object)
{
    m_members.reserve(size_t(object.size()));
    for (auto it = object.begin(); it != object.end(); ++it) {
        QString key = it.key();
        const bool hasUnderscore = key.contains(u'_');
        m_members.push_back(Member{std::move(key), it.value(), hasUnderscore});
    }
}

const QJsonValue* WireObject::find(const QString& key) const
{
    for (const Member& member : m_members) {
        if (member.key == key)
            return &member.value;
    }
    return nullptr;
}

QJsonValue WireObject::value(const FieldKey& key) const
{
    if (!key.converted) {
        const QJsonValue* value = find(key.key);
        return value ? *value : QJsonValue(QJsonValue::Undefined);
    }
    if (key.directMatches) {
        if (const QJsonValue* direct = find(key.key))
            return *direct;
    }
    // Then, in one pass, the name as it stands before a converted key.
    const QJsonValue* spelledAsName = nullptr;
    const QJsonValue* converted = nullptr;
    for (const Member& member : m_members) {
        if (key.nameReadsAsItself && member.key == key.name) {
            spelledAsName = &member.value;
            break;
        }
        if (!converted && member.hasUnderscore && member.key != key.key && fromSnakeCaseEquals(member.key, key.name))
            converted = &member.value;
    }
    if (spelledAsName)
        return *spelledAsName;
    return converted ? *converted : QJsonValue(QJsonValue::Undefined);
}

} // namespace palvine::coding::detail
