#include "PalvineKit/RoomScreen/NativeSpacePlay.h"

#include "PalvineKit/RoomScreen/NativePlaySheet.h"
#include "PalvineModels/Text/NativeCompanionLabels.h"
#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

NativeSpacePlay::Move NativeSpacePlay::Move::make(const QString& id, const QString& labelText, const QString& icon,
                                                  bool loaded, std::optional<QString> status,
                                                  std::optional<QString> kind, bool downloading, bool elsewhere,
                                                  const QString& category)
{
    Move move;
    move.id = id;
    move.kind = kind.value_or(id);
    JSONValue::Object label;
    label.insert(QStringLiteral("text"), JSONValue(labelText));
    JSONValue::Object action;
    action.insert(QStringLiteral("kind"), JSONValue(move.kind));
    action.insert(QStringLiteral("label"), JSONValue(label));
    move.title = NativeCompanionLabels::action(JSONValue(action), NativeCopy::locale());
    move.icon = icon;
    move.loaded = loaded;
    move.status = std::move(status);
    move.downloading = downloading;
    move.elsewhere = elsewhere;
    move.category = category;
    return move;
}

QList<NativePlaySheetEntry> NativeSpacePlay::stageEntries() const
{
    QList<NativePlaySheetEntry> entries;
    for (const Move& move : moves) {
        NativePlaySheetEntry entry;
        entry.id = move.id;
        entry.title = move.title;
        entry.detail = move.status;
        entry.symbol = move.icon;
        entry.channel = move.category.isEmpty() ? QStringLiteral("activity") : move.category;
        entry.disabled = !move.loaded;
        const auto run = play;
        const QString id = move.id;
        entry.run = [run, id] {
            if (run)
                run(id);
        };
        entries.append(std::move(entry));
    }
    return entries;
}

QList<NativePlaySheetGroup> NativeSpacePlay::groups() const
{
    QList<NativePlaySheetGroup> groups;
    if (!rooms.isEmpty()) {
        NativePlaySheetGroup walk{QStringLiteral("rooms"), NativeCopy::text("play.rooms"), {}};
        for (const Room& room : rooms) {
            NativePlaySheetEntry entry;
            entry.id = QStringLiteral("room.") + room.id;
            entry.title = room.title.isEmpty() ? room.id : room.title;
            entry.symbol = room.here ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("door.left.hand.open");
            entry.channel = QStringLiteral("neutral");
            entry.disabled = room.here || roomsBusy;
            // Entering a room leaves the sheet as it is.
            entry.keepsOpen = true;
            const auto run = enter;
            const QString id = room.id;
            entry.run = [run, id] {
                if (run)
                    run(id);
            };
            walk.entries.append(std::move(entry));
        }
        groups.append(std::move(walk));
    }
    if (!roomEntries.isEmpty())
        groups.append({QStringLiteral("options"), NativeCopy::text("play.options"), roomEntries});
    if (!otherEntries.isEmpty())
        groups.append({QStringLiteral("other"), QString(), otherEntries});
    return groups;
}

NativePlaySheet* NativeSpacePlay::sheet(QWidget* parent) const
{
    return new NativePlaySheet(name, subtitle, {}, stageEntries(), groups(), initialPage, false, false, {}, parent);
}

} // namespace palvine
