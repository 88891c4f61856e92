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
    if (key.nameReadsAsItself) {
        const auto same = m_object.constFind(key.name);
        if (same != m_object.constEnd())
            return same.value();
    }
    if (!m_underscoreKeys) {
        m_underscoreKeys.emplace();
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (it.key().contains(u'_'))
                m_underscoreKeys->append(it.key());
        }
    }
    for (const QString& wireKey : *m_underscoreKeys) {
        if (wireKey != key.key && fromSnakeCaseEquals(wireKey, key.name))
            return m_object.value(wireKey);
    }
    return QJsonValue(QJsonValue::Undefined);
}

} // namespace palvine::coding::detail
