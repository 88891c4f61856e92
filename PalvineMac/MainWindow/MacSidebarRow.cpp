#include "PalvineMac/MainWindow/MacSidebarRow.h"

#include "PalvineMac/MainWindow/MacMainWindowRules.h"
#include "PalvineModels/Catalogue/CatalogMediaURL.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QLocale>

#include <algorithm>

namespace palvine {

namespace {

bool atHomeSettings(const CompanionSummary& companion)
{
    return companion.settings[QStringLiteral("trip")].isNull();
}

} // namespace

MacSidebarRow MacSidebarRow::make(const CompanionSummary& companion, const std::optional<QUrl>& base, bool ready,
                                  int unread, const QString& locale)
{
    MacSidebarRow row;
    row.id = companion.id;
    row.name = companion.name;
    row.building = companion.needsPreparation() && !ready;
    row.person = MacMainWindowRules::isPersonKit(companion.kitId());
    if (row.building) {
        row.status = NativeCopy::text(QStringLiteral("journey.progress"), locale);
    } else if (atHomeSettings(companion)) {
        const qint64 days = std::max<qint64>(companion.dayCount, 1);
        row.status = NativeCopy::format(QStringLiteral("shell.day_count"),
                                        {{QStringLiteral("count"), QLocale(locale).toString(days)}}, locale);
    } else {
        row.status = NativeCopy::format(row.person ? QStringLiteral("trip_card.away_tip_person")
                                                   : QStringLiteral("trip_card.away_tip"),
                                        {{QStringLiteral("name"), companion.name}}, locale);
    }
    // Cover addresses from the service load over https only, never from a local file.
    if (companion.template_)
        row.cover = CatalogMediaURL::resolve(companion.template_->coverUrl, base);
    row.departed = false;
    row.unread = unread;
    row.atHome = !companion.needsPreparation() && atHomeSettings(companion);
    return row;
}

QList<MacSidebarRow> MacSidebarRow::filtered(const QList<MacSidebarRow>& rows, const QString& filter)
{
    // Spaces and tabs are trimmed; line breaks stay part of the text.
    qsizetype start = 0;
    qsizetype end = filter.size();
    const auto blank = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    while (start < end && blank(filter.at(start)))
        ++start;
    while (end > start && blank(filter.at(end - 1)))
        --end;
    const QString needle = filter.mid(start, end - start);
    if (needle.isEmpty())
        return rows;
    QList<MacSidebarRow> result;
    for (const MacSidebarRow& row : rows) {
        if (row.name.contains(needle, Qt::CaseInsensitive))
            result.append(row);
    }
    return result;
}

} // namespace palvine
