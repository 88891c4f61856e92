#include "PalvineRuntime/Checks/EngineAnswerCheck.h"

#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace palvine {

namespace {

constexpr double maxCount = 1e9;
constexpr qsizetype maxZones = 64;

std::optional<double> wholeCount(const JSONValue& value)
{
    if (value.kind() != JSONValue::Kind::number)
        return std::nullopt;
    const double n = value.number();
    if (!std::isfinite(n) || n < 0 || n > maxCount || std::floor(n) != n)
        return std::nullopt;
    return n;
}

std::optional<JSONValue> zoneCounts(const JSONValue& value)
{
    if (value.kind() != JSONValue::Kind::object)
        return std::nullopt;
    const JSONValue::Object zones = value.object();
    if (zones.size() > maxZones)
        return std::nullopt;
    JSONValue::Object kept;
    for (auto it = zones.begin(); it != zones.end(); ++it) {
        const auto count = wholeCount(it.value());
        if (!EngineAnswerCheck::isZoneName(it.key()) || !count)
            return std::nullopt;
        kept.insert(it.key(), JSONValue(*count));
    }
    return JSONValue(kept);
}

bool isDay(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}\\z"));
    return pattern.match(text).hasMatch() && QDate::fromString(text, Qt::ISODate).isValid();
}

bool isUTCTime(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral("\\A\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?Z\\z"));
    return pattern.match(text).hasMatch() && QDateTime::fromString(text, Qt::ISODateWithMs).isValid();
}

} // namespace

std::optional<double> EngineAnswerCheck::affection(const JSONValue& state)
{
    const JSONValue value = state[QStringLiteral("affection")];
    if (value.kind() != JSONValue::Kind::number)
        return std::nullopt;
    const double n = value.number();
    if (!std::isfinite(n) || n < 0 || n > maxAffection)
        return std::nullopt;
    return n;
}

JSONValue::Object EngineAnswerCheck::touchStatePatch(const JSONValue& touchState)
{
    JSONValue::Object patch;
    if (touchState.kind() != JSONValue::Kind::object)
        return patch;
    const JSONValue day = touchState[QStringLiteral("touches_day")];
    if (day.kind() == JSONValue::Kind::string && isDay(day.string()))
        patch.insert(QStringLiteral("touches_day"), day);
    if (const auto today = wholeCount(touchState[QStringLiteral("touches_today")]))
        patch.insert(QStringLiteral("touches_today"), JSONValue(*today));
    for (const char* key : {"touch_zones_today", "touch_zones_total"}) {
        if (const auto zones = zoneCounts(touchState[key]))
            patch.insert(QString::fromLatin1(key), *zones);
    }
    const JSONValue seen = touchState[QStringLiteral("last_seen_at")];
    if (seen.kind() == JSONValue::Kind::string && isUTCTime(seen.string()))
        patch.insert(QStringLiteral("last_seen_at"), seen);
    return patch;
}

QMap<QString, qint64> EngineAnswerCheck::touchZones(const QMap<QString, qint64>& zones)
{
    QMap<QString, qint64> kept;
    for (auto it = zones.begin(); it != zones.end() && kept.size() < maxZones; ++it) {
        if (isZoneName(it.key()) && it.value() >= 0 && it.value() <= qint64(maxCount))
            kept.insert(it.key(), it.value());
    }
    return kept;
}

bool EngineAnswerCheck::isZoneName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[a-z0-9_-]{1,40}\\z"));
    return pattern.match(name).hasMatch();
}

} // namespace palvine
