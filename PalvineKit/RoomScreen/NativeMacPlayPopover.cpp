#include "PalvineKit/RoomScreen/NativeMacPlayPopover.h"

#include "PalvineKit/RoomScreen/NativePlaySheet.h"

#include <QPointer>
#include <QVBoxLayout>

namespace palvine {

NativeMacPlayPopover::NativeMacPlayPopover(const NativeSpacePlay& play,
                                           std::function<void(NativePlaySheetEntry)> choose,
                                           std::function<void()> close, std::function<void()> didClose,
                                           std::optional<QDate> /*date*/, std::optional<QString> opening,
                                           QWidget* parent)
    : QWidget(parent), m_choose(std::move(choose)), m_close(std::move(close)), m_didClose(std::move(didClose))
{
    setObjectName(QStringLiteral("window.playPopover"));
    QList<NativePlaySheetEntry> stage;
    for (NativePlaySheetEntry& entry : play.stageEntries())
        stage.append(chosen(std::move(entry)));
    QList<NativePlaySheetGroup> groups = play.groups();
    for (NativePlaySheetGroup& group : groups) {
        for (NativePlaySheetEntry& entry : group.entries)
            entry = chosen(std::move(entry));
    }
    m_sheet = new NativePlaySheet(play.name, play.subtitle, {}, stage, groups, opening ? opening : play.initialPage,
                                  false, false, {}, this);
    const QPointer<NativeMacPlayPopover> self(this);
    connect(m_sheet, &NativePlaySheet::dismissed, this, [self] {
        if (self && self->m_close)
            self->m_close();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sheet);
    setFixedSize(sizeHint());
}

NativeMacPlayPopover::~NativeMacPlayPopover()
{
    if (m_didClose)
        m_didClose();
}

NativePlaySheetEntry NativeMacPlayPopover::chosen(NativePlaySheetEntry entry)
{
    for (NativePlaySheetEntry& inner : entry.page)
        inner = chosen(std::move(inner));
    // An entry without an action opens its page in the sheet.
    if (!entry.run)
        return entry;
    const auto choose = m_choose;
    const NativePlaySheetEntry picked = entry;
    entry.run = [choose, picked] {
        if (choose)
            choose(picked);
    };
    return entry;
}

} // namespace palvine
