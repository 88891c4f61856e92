#include "PalvineKit/RoomScreen/NativePlaySheetArrangement.h"

#include "PalvineModels/Text/NativeCopy.h"

#include <QSet>

namespace palvine {

namespace {

NativePlaySheetEntry::End chevron(std::optional<int> count = std::nullopt)
{
    return {NativePlaySheetEntry::End::Kind::chevron, count, false};
}

bool hasID(const QList<NativePlaySheetEntry>& entries, const QString& id)
{
    return std::any_of(entries.begin(), entries.end(),
                       [&](const NativePlaySheetEntry& entry) { return entry.id == id; });
}

void insertPages(QHash<QString, NativePlaySheetEntry>& table, const QList<NativePlaySheetEntry>& entries)
{
    for (const NativePlaySheetEntry& entry : entries) {
        if (entry.page.isEmpty())
            continue;
        table.insert(entry.id, entry);
        insertPages(table, entry.page);
    }
}

NativePlaySheetEntry pageEntry(const QString& id, const QString& title, const QString& symbol, const QString& channel,
                               QList<NativePlaySheetEntry> page)
{
    NativePlaySheetEntry entry;
    entry.id = id;
    entry.title = title;
    entry.symbol = symbol;
    entry.channel = channel;
    entry.end = chevron();
    entry.page = std::move(page);
    return entry;
}

} // namespace

QList<NativePlaySheetEntry> NativePlaySheetArrangement::topPicks() const
{
    return candidates.mid(0, topPickCount);
}

NativePlaySheetEntry NativePlaySheetArrangement::stagePageEntry(std::optional<int> count) const
{
    NativePlaySheetEntry entry =
        pageEntry(QStringLiteral("stage"), NativeCopy::text(QStringLiteral("shell.play_stage"), locale),
                  QStringLiteral("hand.wave"), QStringLiteral("touch"), stage);
    entry.end = chevron(count);
    return entry;
}

std::optional<NativePlaySheetEntry> NativePlaySheetArrangement::stageEntry() const
{
    if (expandGroups || stage.isEmpty())
        return std::nullopt;
    for (const NativePlaySheetEntry& pick : topPicks()) {
        if (pick.id == QLatin1String("together"))
            return std::nullopt;
        if (pick.id == QLatin1String("guide") && !pick.page.isEmpty())
            return std::nullopt;
    }
    NativePlaySheetEntry entry = stagePageEntry(int(stage.size()));
    QStringList titles;
    for (const NativePlaySheetEntry& move : stage)
        titles << move.title;
    entry.detail = titles.join(QStringLiteral(" · "));
    return entry;
}

QList<NativePlaySheetGroup> NativePlaySheetArrangement::sections() const
{
    QSet<QString> topIDs;
    for (const NativePlaySheetEntry& pick : topPicks())
        topIDs.insert(pick.id);
    const std::optional<NativePlaySheetEntry> stageLead = stageEntry();

    QList<NativePlaySheetGroup> result;
    for (qsizetype index = 0; index < groups.size(); ++index) {
        const NativePlaySheetGroup& group = groups[index];
        QList<NativePlaySheetEntry> entries;
        if (index == 0 && stageLead)
            entries << *stageLead;
        for (const NativePlaySheetEntry& entry : group.entries)
            if (!topIDs.contains(entry.id))
                entries << entry;
        if (!expandGroups && entries.size() > groupCutLength && !hasID(entries, QStringLiteral("goodnight"))) {
            QList<NativePlaySheetEntry> cut = entries.mid(groupCutLength);
            entries = entries.mid(0, groupCutLength);
            NativePlaySheetEntry more = pageEntry(
                group.id + QStringLiteral(".more"), NativeCopy::text(QStringLiteral("shell.play_more"), locale),
                QStringLiteral("ellipsis"), QStringLiteral("neutral"), std::move(cut));
            more.end = chevron(int(more.page.size()));
            entries << more;
        }
        if (!entries.isEmpty())
            result << NativePlaySheetGroup{group.id, group.title, std::move(entries)};
    }
    return result;
}

QHash<QString, NativePlaySheetEntry> NativePlaySheetArrangement::pageTable() const
{
    QHash<QString, NativePlaySheetEntry> table;
    insertPages(table, topPicks());
    for (const NativePlaySheetGroup& section : sections())
        insertPages(table, section.entries);
    for (const NativePlaySheetGroup& group : groups)
        table.insert(group.id, pageEntry(group.id, group.title, QStringLiteral("ellipsis"), QStringLiteral("neutral"),
                                         group.entries));
    table.insert(QStringLiteral("stage"), stagePageEntry(std::nullopt));
    const auto together = table.find(QStringLiteral("together"));
    if (together != table.end())
        *together = pageEntry(together->id, together->title, together->symbol, together->channel, stage);
    return table;
}

std::optional<NativeIllustrationName> NativePlaySheetArrangement::illustration(const QString& id)
{
    using Name = NativeIllustrationName;
    static const QHash<QString, Name> table{
        {QStringLiteral("wardrobe"), Name::wardrobe},
        {QStringLiteral("learn"), Name::teach},
        {QStringLiteral("games"), Name::games},
        {QStringLiteral("camera"), Name::camera},
        {QStringLiteral("together"), Name::together},
        {QStringLiteral("guide"), Name::together},
        {QStringLiteral("stage"), Name::together},
        {QStringLiteral("focus"), Name::focus},
        {QStringLiteral("timer"), Name::timer},
        {QStringLiteral("weather"), Name::weather},
        {QStringLiteral("photo"), Name::photo},
        {QStringLiteral("creations"), Name::creations},
        {QStringLiteral("shorts"), Name::moments},
        {QStringLiteral("voice"), Name::voice},
        {QStringLiteral("songs"), Name::voice},
        {QStringLiteral("ownVoice"), Name::ownVoice},
        {QStringLiteral("voiceCall"), Name::voiceCall},
        {QStringLiteral("rooms"), Name::room},
        {QStringLiteral("roomsReady"), Name::room},
        {QStringLiteral("trip"), Name::travel},
        {QStringLiteral("walk"), Name::travel},
        {QStringLiteral("gym"), Name::gym},
        {QStringLiteral("help"), Name::help},
        {QStringLiteral("photoWall"), Name::photoWall},
        {QStringLiteral("reminders"), Name::reminders},
        {QStringLiteral("board"), Name::photoBoard},
        {QStringLiteral("postcards"), Name::emptyMemories},
        {QStringLiteral("props"), Name::gifts},
        {QStringLiteral("moments"), Name::moments},
        {QStringLiteral("goodnight"), Name::goodnightBreath},
        {QStringLiteral("memories"), Name::memories},
        {QStringLiteral("ambient"), Name::voice},
        {QStringLiteral("background"), Name::voice},
        {QStringLiteral("recent"), Name::voice},
        {QStringLiteral("conversation"), Name::voice},
        {QStringLiteral("homeScreen"), Name::workspace},
        {QStringLiteral("hideCards"), Name::workspace},
        {QStringLiteral("autoNight"), Name::workspace},
        {QStringLiteral("skills"), Name::learn},
        {QStringLiteral("account"), Name::account},
        {QStringLiteral("about"), Name::profile},
        {QStringLiteral("between"), Name::together},
        {QStringLiteral("pose"), Name::pose},
        {QStringLiteral("desktop"), Name::desktopCompanion},
        {QStringLiteral("playbook"), Name::playbook},
    };
    const auto found = table.find(id);
    if (found != table.end())
        return *found;
    if (id.startsWith(QLatin1String("room.")))
        return Name::room;
    return std::nullopt;
}

} // namespace palvine
