#include "PalvineMac/Rooms/MacRoomPlayCatalog.h"

#include "PalvineKit/Rooms/NativeRoomPlayOptions.h"
#include "PalvineMac/AppModel/MacAppModel.h"

#include <QPointer>

namespace palvine {

QList<NativePlaySheetEntry> MacRoomPlayCatalog::roomOptions(MacAppModel& model, Binding hideCards)
{
    // The entries may outlive a model that goes away first: they then do nothing.
    const QPointer<MacAppModel> owner = &model;
    const auto reading = [owner](bool (MacAppModel::*read)() const) {
        return [owner, read] { return owner ? (owner->*read)() : false; };
    };
    const auto writing = [owner](void (MacAppModel::*write)(bool)) {
        return [owner, write](bool value) {
            if (owner)
                (owner->*write)(value);
        };
    };
    NativeRoomPlayOptions options;
    options.sound = {reading(&MacAppModel::soundEnabled), writing(&MacAppModel::setSoundEnabled)};
    options.background = {reading(&MacAppModel::backgroundSound), writing(&MacAppModel::setBackgroundSound)};
    options.hideCards = {hideCards.get, hideCards.set};
    options.autoNight = {reading(&MacAppModel::autoNight), writing(&MacAppModel::setAutoNight)};
    return options.entries();
}

} // namespace palvine
