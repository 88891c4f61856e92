#include "PalvineModels/Personas/NativePersonaLibrary.h"

namespace palvine {

namespace {

bool isHuman(const QString& kit)
{
    return kit == QLatin1String("human");
}

} // namespace

QList<JSONValue> NativePersonaLibrary::offered(const QList<JSONValue>& personas, const QString& kit)
{
    if (!isHuman(kit))
        return personas;
    QList<JSONValue> result;
    for (const JSONValue& persona : personas) {
        if (!persona["group"].string().isEmpty())
            result.append(persona);
    }
    return result;
}

QList<JSONValue> NativePersonaLibrary::fitting(const QList<JSONValue>& personas, const QString& kit,
                                               const std::optional<QString>& defaultID)
{
    if (!isHuman(kit))
        return personas;
    // Romantic groups are offered only around a default persona of that group.
    QString defaultGroup;
    if (defaultID) {
        for (const JSONValue& persona : personas) {
            if (persona["id"].string() == *defaultID) {
                const QString group = persona["group"].string();
                if (group == QLatin1String("girlfriend") || group == QLatin1String("boyfriend"))
                    defaultGroup = group;
                break;
            }
        }
    }
    QList<JSONValue> result;
    for (const JSONValue& persona : personas) {
        const QString group = persona["group"].string();
        if (group == QLatin1String("friend") || group == QLatin1String("buddy") ||
            (!defaultGroup.isEmpty() && group == defaultGroup))
            result.append(persona);
    }
    return result;
}

std::optional<JSONValue> NativePersonaLibrary::reference(const std::optional<JSONValue>& persona)
{
    if (!persona || persona->kind() != JSONValue::Kind::object || (*persona)["id"].string().isEmpty())
        return std::nullopt;
    return JSONValue(JSONValue::Object{{QStringLiteral("id"), (*persona)["id"]},
                                       {QStringLiteral("version"), (*persona)["version"]}});
}

} // namespace palvine
