#include "PalvineMac/RoomView/RoomInspectorPages.h"

#include "PalvineKit/Props/NativeMacRoomPropsView.h"
#include "PalvineKit/Today/NativeMacRoomTodayView.h"
#include "PalvineMac/RoomView/MacRoomInspector.h"

namespace palvine {

namespace {

QCoro::Task<void> notify(std::function<void()> changed)
{
    if (changed)
        changed();
    co_return;
}

} // namespace

void fillRoomInspectorPages(MacRoomInspector& inspector)
{
    inspector.setTodayPage([](const MacRoomInspector::TodayInputs& inputs) -> QWidget* {
        const auto open = inputs.openPage;
        const auto opener = [open](const QString& page) {
            return [open, page] {
                if (open)
                    open(page);
            };
        };
        auto* page = new NativeMacRoomTodayView(inputs.client, inputs.companionID, inputs.name, inputs.kit,
                                                inputs.dayCount, opener(QStringLiteral("today")),
                                                opener(QStringLiteral("goodnight")), opener(QStringLiteral("events")));
        if (open)
            page->setRoomPage(open);
        return page;
    });
    inspector.setPropsPage([](const MacRoomInspector::PropsInputs& inputs) -> QWidget* {
        return new NativeMacRoomPropsView(inputs.client, inputs.companionID, inputs.name,
                                          [changed = inputs.changed] { return notify(changed); });
    });
}

} // namespace palvine
