#include "PalvineKit/Rooms/NativeRoomPlayOptions.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

namespace {

NativePlaySheetEntry entry(const char* id, const char* titleKey, const char* onSymbol, const char* offSymbol,
                           const NativeRoomPlayOptions::Setting& setting)
{
    const bool on = setting.get ? setting.get() : false;
    NativePlaySheetEntry made;
    made.id = QString::fromLatin1(id);
    made.title = NativeCopy::text(QString::fromLatin1(titleKey), NativeCopy::locale());
    made.symbol = QString::fromLatin1(on ? onSymbol : offSymbol);
    made.channel = QStringLiteral("ambient");
    made.end = {NativePlaySheetEntry::End::Kind::state, std::nullopt, on};
    made.keepsOpen = true;
    // A run flips the value current at run time, not the one this entry was built with.
    made.run = [setting] {
        if (setting.get && setting.set)
            setting.set(!setting.get());
    };
    return made;
}

} // namespace

QList<NativePlaySheetEntry> NativeRoomPlayOptions::entries() const
{
    return {
        entry("ambient", "sound.ambient", "speaker.wave.2", "speaker.slash", sound),
        entry("background", "native.backgroundSound", "checkmark.circle.fill", "circle", background),
        entry("hideCards", "mobile_room.hide_cards", "checkmark.circle.fill", "circle", hideCards),
        entry("autoNight", "scene.auto_night", "moon.fill", "moon", autoNight),
    };
}

} // namespace palvine
