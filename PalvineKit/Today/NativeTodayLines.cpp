#include "PalvineKit/Today/NativeTodayLines.h"

#include "PalvineKit/ViewKit/NativeErrorNotice.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QMap>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace palvine::NativeTodayLines {

namespace {

QString filled(const QString& key, const JSONValue& line, const QString& name)
{
    QMap<QString, QString> values{{QStringLiteral("name"), name}};
    const JSONValue::Object params = line["params"].object();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        values.insert(it.key(), it.value().string());
    return NativeCopy::format(key, values, NativeCopy::locale());
}

} // namespace

QString kitFamily(const QString& kit)
{
    const QStringList parts = kit.split(u'@', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.first();
}

QString lineText(const JSONValue& line, const QString& name, const QString& kit)
{
    const QString text = line["text"].string();
    if (!text.isEmpty())
        return text;
    const QString lineKey = line["lineKey"].string();
    if (lineKey.isEmpty())
        return {};
    QString key = QStringLiteral("space.") + lineKey;
    const QString person = key + QStringLiteral("_person");
    if (classifyCompanionKind(kit) == CompanionKindClass::humanOrMemorial &&
        NativeCopy::contains(person, NativeCopy::locale()))
        key = person;
    return filled(key, line, name);
}

QString panelLineText(const JSONValue& line, const QString& name, const QString& kit)
{
    const QString text = line["text"].string();
    if (!text.isEmpty())
        return text;
    const QString lineKey = line["lineKey"].string();
    if (lineKey.isEmpty())
        return {};
    const QString family = kitFamily(kit);
    const bool person = family == QLatin1String("human") || family == QLatin1String("memorial") ||
                        family == QLatin1String("human_memorial");
    return filled(QStringLiteral("space.") + lineKey + (person ? QStringLiteral("_person") : QString()), line, name);
}

bool showsBond(const QString& kit)
{
    if (classifyCompanionKind(kit) == CompanionKindClass::other)
        return false;
    const QString family = kitFamily(kit);
    return family != QLatin1String("memorial") && family != QLatin1String("human_memorial");
}

double meterFraction(const JSONValue& xp)
{
    const double into = xp["intoLevel"].number();
    const double next = xp["toNext"].number();
    const double fraction = next >= 1 ? into / next : into;
    if (!std::isfinite(fraction))
        return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

qint64 count(const JSONValue& value)
{
    if (value.kind() != JSONValue::Kind::number)
        return 0;
    const double number = std::trunc(value.number());
    if (!std::isfinite(number) || std::abs(number) > 9.2e18)
        return 0;
    return qint64(number);
}

} // namespace palvine::NativeTodayLines
