#include "PalvineModels/Skills/NativeLearningState.h"

#include <QList>

namespace palvine {

namespace {

// A member that is missing or not a JSON string reads as the empty string.
QString text(const JSONValue& entry, const char* key)
{
    const JSONValue member = entry[key];
    return member.kind() == JSONValue::Kind::string ? member.string() : QString();
}

} // namespace

std::optional<QString> NativeLearningState::phase(const JSONValue& state, const QString& scene, bool enabled)
{
    if (!enabled)
        return std::nullopt;
    QList<JSONValue> entries;
    for (const char* list : {"catalog", "learned", "builtin"}) {
        const JSONValue value = state[list];
        if (value.kind() != JSONValue::Kind::array)
            continue;
        for (const JSONValue& entry : value.array()) {
            if (text(entry, "scene") == scene)
                entries.append(entry);
        }
    }
    for (const JSONValue& entry : entries) {
        if (text(entry, "status") == QLatin1String("running") || text(entry, "reshoot") == QLatin1String("filming") ||
            text(entry, "reshoot_check") == QLatin1String("running"))
            return QStringLiteral("learning");
    }
    for (const JSONValue& entry : entries) {
        if (text(entry, "status") == QLatin1String("scheduled"))
            return QStringLiteral("waiting");
    }
    return std::nullopt;
}

bool NativeLearningState::visible(const JSONValue& state, const QString& scene, bool enabled)
{
    return phase(state, scene, enabled).has_value();
}

} // namespace palvine
