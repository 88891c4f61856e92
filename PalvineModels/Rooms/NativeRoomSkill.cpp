#include "PalvineModels/Rooms/NativeRoomSkill.h"

#include "PalvineModels/Text/NativeCompanionLabels.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QRegularExpression>

namespace palvine {

namespace {

// A member reads as a string only when the row is an object holding a JSON string there.
QString text(const JSONValue& row, const char* key)
{
    return row[key].string();
}

QList<JSONValue> rows(const JSONValue& payload, const char* key)
{
    const JSONValue list = payload[key];
    return list.kind() == JSONValue::Kind::array ? list.array() : QList<JSONValue>();
}

} // namespace

QString NativeRoomSkill::id() const
{
    return QStringLiteral("skill.") + text(row, "scene") + u'.' + text(row, "kind");
}

QString NativeRoomSkill::title() const
{
    const QString label = NativeCompanionLabels::action(row, NativeCopy::locale());
    return label.isEmpty() ? text(row, "kind") : label;
}

bool NativeRoomSkill::playable() const
{
    return row.kind() == JSONValue::Kind::object && text(row, "status") == QLatin1String("ready") &&
           !text(row, "preview").isEmpty();
}

QString NativeRoomSkill::stateKey() const
{
    const bool canPlay = playable();
    if (!row["reach"].isNull() && canPlay)
        return QStringLiteral("play.reach");
    const QString status = text(row, "status");
    if (status == QLatin1String("ready"))
        return canPlay ? QString() : QStringLiteral("shell.parity_skill_unfilmed");
    if (status == QLatin1String("running") || status == QLatin1String("scheduled"))
        return QStringLiteral("shell.parity_skill_preparing");
    return QStringLiteral("shell.parity_skill_unfilmed");
}

QString NativeRoomSkill::normalizedKind(const QString& kind)
{
    static const QRegularExpression repeat(QStringLiteral("_\\d+$"), QRegularExpression::UseUnicodePropertiesOption);
    QString result = kind;
    result.remove(QStringLiteral("custom:"));
    result.remove(repeat);
    return result;
}

QList<NativeRoomSkill> NativeRoomSkill::list(const JSONValue& payload, const QString& scene,
                                             const QSet<QString>& baseKinds)
{
    QList<NativeRoomSkill> result;
    if (payload.kind() != JSONValue::Kind::object)
        return result;
    QSet<QString> seen;
    for (const QString& kind : baseKinds)
        seen.insert(normalizedKind(kind));

    QList<JSONValue> candidates = rows(payload, "learned");
    for (const JSONValue& row : rows(payload, "builtin")) {
        // A built-in row with its own filmed preview is ready even when the service left its status out.
        const bool owned = row.kind() == JSONValue::Kind::object && row["status"].isNull() &&
                           text(row, "preview_source") == QLatin1String("owned") && !text(row, "preview").isEmpty();
        candidates.append(owned ? row.setting(QStringLiteral("status"), JSONValue(QStringLiteral("ready"))) : row);
    }
    for (const JSONValue& row : rows(payload, "catalog")) {
        if (text(row, "status") == QLatin1String("ready"))
            candidates.append(row);
    }

    for (const JSONValue& row : candidates) {
        const QString kind = text(row, "kind");
        if (text(row, "scene") != scene || text(row, "status") == QLatin1String("retired") || kind.isEmpty())
            continue;
        const QString normalized = normalizedKind(kind);
        if (seen.contains(normalized))
            continue;
        seen.insert(normalized);
        result.append(NativeRoomSkill{row});
    }
    return result;
}

QList<JSONValue> NativeRoomSkill::learnable(const QList<JSONValue>& rows, const QString& scene,
                                            const QSet<QString>& knownKinds)
{
    QSet<QString> known;
    for (const QString& kind : knownKinds)
        known.insert(normalizedKind(kind));
    QList<JSONValue> result;
    for (const JSONValue& row : rows) {
        const QString kind = text(row, "kind");
        const QString status = text(row, "status");
        const QString rowScene = text(row, "scene");
        if (kind.isEmpty() || (status != QLatin1String("available") && status != QLatin1String("failed")))
            continue;
        if (!scene.isEmpty() && !rowScene.isEmpty() && rowScene != scene)
            continue;
        const QString normalized = normalizedKind(kind);
        if (known.contains(normalized))
            continue;
        known.insert(normalized);
        result.append(row);
    }
    return result;
}

} // namespace palvine
