#include "PalvineModels/Coding/JSONCoding.h"

namespace palvine::coding::detail {

QJsonValue WireObject::value(const FieldKey& key) const
{
    if (!key.converted)
        return m_object.value(key.key);
    if (key.directMatches) {
        const auto direct = m_object.constFind(key.key);
        if (direct != m_object.constEnd())
            return direct.value();
    }
    if (!m_convertedKeys) {
        m_convertedKeys.emplace();
        for (auto it = m_object.begin(); it != m_object.end(); ++it)
            m_convertedKeys->emplace_back(it.key().contains(u'_') ? fromSnakeCase(it.key()) : it.key(), it.value());
    }
    for (const auto& [converted, value] : *m_convertedKeys) {
        if (converted == key.name)
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace palvine::coding::detail
