#include "PalvineMac/MainWindow/MacPlayPopoverContent.h"

#include "PalvineKit/RoomScreen/NativeMacPlayPopover.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacPlayPopoverRoutes.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/Rooms/MacRoomPlayCatalog.h"
#include "Platform/UserDefaults.h"

#include <QPointer>

namespace palvine {

QWidget* MacPlayPopoverContent::make(MacAppModel& model, MacWindowContext& context, MacPlayPopoverRoutes& routes,
                                     bool reduceMotion, const std::function<void()>& close)
{
    const QPointer<MacAppModel> owner = &model;
    const QPointer<MacPlayPopoverRoutes> route = &routes;
    const auto hideCardsKey = QStringLiteral("palvine.mac.hideRoomCards");
    MacRoomPlayCatalog::Binding hideCards{
        [owner, hideCardsKey] { return owner && owner->defaults().boolValue(hideCardsKey).value_or(false); },
        [owner, hideCardsKey](bool value) {
            if (owner)
                owner->defaults().setBool(hideCardsKey, value);
        }};
    const auto each = [route](void (MacPlayPopoverRoutes::*action)()) {
        return [route, action] {
            if (route)
                (route.data()->*action)();
        };
    };
    MacRoomPlayCatalog catalog;
    catalog.model = &model;
    catalog.context = &context;
    catalog.reduceMotion = reduceMotion;
    catalog.roomEntries = MacRoomPlayCatalog::roomOptions(model, hideCards);
    catalog.life = [route](const QString& word) {
        if (route)
            route->openPlayRoute(word);
    };
    catalog.photo = each(&MacPlayPopoverRoutes::photo);
    catalog.conversation = each(&MacPlayPopoverRoutes::conversation);
    catalog.memories = each(&MacPlayPopoverRoutes::memories);
    catalog.voiceCall = each(&MacPlayPopoverRoutes::voiceCall);
    catalog.settings = each(&MacPlayPopoverRoutes::settings);
    catalog.mainRoom = true;
    return new NativeMacPlayPopover(
        catalog.spacePlay(),
        [route](const NativePlaySheetEntry& entry) {
            if (route)
                route->choosePlayEntry(entry);
        },
        close, each(&MacPlayPopoverRoutes::runPendingPlay));
}

} // namespace palvine
