#include "PalvineKit/Rooms/NativeRoomPlayOptions.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

struct Settings {
    bool sound = false;
    bool background = true;
    bool hideCards = false;
    bool autoNight = false;

    NativeRoomPlayOptions options()
    {
        const auto setting = [](bool& value) {
            return NativeRoomPlayOptions::Setting{[&value] { return value; }, [&value](bool next) { value = next; }};
        };
        return {setting(sound), setting(background), setting(hideCards), setting(autoNight)};
    }
};

TEST(RoomPlayOptions, FourSwitchesShowTheirStateAndFlipTheCurrentValue)
{
    Settings settings;
    const QList<NativePlaySheetEntry> entries = settings.options().entries();
    struct Case {
        const char* id;
        const char* title;
        const char* symbol;
        bool on;
    } cases[] = {
        {"ambient", "sound.ambient", "speaker.slash", false},
        {"background", "native.backgroundSound", "checkmark.circle.fill", true},
        {"hideCards", "mobile_room.hide_cards", "circle", false},
        {"autoNight", "scene.auto_night", "moon", false},
    };
    ASSERT_EQ(entries.size(), 4);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const NativePlaySheetEntry& entry = entries[i];
        const Case& c = cases[i];
        EXPECT_EQ(entry.id, c.id);
        EXPECT_EQ(entry.title, NativeCopy::text(c.title, NativeCopy::locale()));
        EXPECT_EQ(entry.symbol, c.symbol);
        EXPECT_EQ(entry.end, (NativePlaySheetEntry::End{NativePlaySheetEntry::End::Kind::state, std::nullopt, c.on}));
        EXPECT_EQ(entry.channel, "ambient");
        EXPECT_FALSE(entry.disabled);
        EXPECT_TRUE(entry.keepsOpen);
        EXPECT_TRUE(entry.page.isEmpty());
    }
    entries[0].run();
    EXPECT_TRUE(settings.sound);
    entries[0].run(); // a stale entry reads the current value again
    EXPECT_FALSE(settings.sound);
    entries[2].run();
    entries[3].run();
    EXPECT_TRUE(settings.hideCards);
    EXPECT_TRUE(settings.autoNight);
    EXPECT_EQ(settings.options().entries()[3].symbol, "moon.fill");
}

} // namespace

} // namespace palvine
