#include "PalvineModels/Text/NativeCompanionDay.h"

#include "PalvineModels/Text/NativeCopyTable.h"

#include <algorithm>

namespace palvine {

namespace {
bool isMemorial(const QString& kit)
{
    return kit.contains(QStringLiteral("memorial"));
}
} // namespace

QString NativeCompanionDay::text(const QString& kit, qint64 days, const QString& locale)
{
    return text(kit, days, locale, NativeCopyTable::shared());
}

QString NativeCompanionDay::text(const QString& kit, qint64 days, const QString& locale, const NativeCopyTable& table)
{
    const QString key = isMemorial(kit) ? QStringLiteral("r3.memorialDay") : QStringLiteral("r3.knownDay");
    return table.format(key, {{QStringLiteral("n"), QString::number(std::max<qint64>(days, 1))}}, locale);
}

bool NativeCompanionDay::showsStreak(const QString& kit, qint64 days)
{
    return !isMemorial(kit) && days > 0;
}

} // namespace palvine
