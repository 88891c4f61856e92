#include "PalvineMac/Rooms/MacRoomPlayBlock.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

TEST(RoomPlayBlock, TheFirstReasonThatHoldsDecides)
{
    const QUuid window = QUuid::createUuid();
    const QUuid other = QUuid::createUuid();
    MacRoomPlayBlock::Facts free;
    free.window = window;
    free.owner = window;
    free.playbackActive = true;
    using Facts = MacRoomPlayBlock::Facts;
    const auto with = [&](const std::function<void(Facts&)>& change) {
        Facts facts = free;
        change(facts);
        return facts;
    };
    const std::pair<const char*, std::pair<Facts, std::optional<QString>>> cases[] = {
        {"nothing blocks", {free, std::nullopt}},
        {"away in the main room, before reduce motion",
         {with([](Facts& f) { f.away = f.reduceMotion = true; }), "b2.trip_away"}},
        {"away outside the main room gives no reason of its own",
         {with([](Facts& f) { f.away = true, f.mainRoom = false; }), std::nullopt}},
        {"reduce motion", {with([](Facts& f) { f.reduceMotion = true; }), "play.reduceMotion"}},
        {"nobody owns the playback", {with([](Facts& f) { f.owner.reset(); }), "play.busy"}},
        {"another window owns it",
         {with([&](Facts& f) { f.owner = other, f.changingScene = true; }), "play.otherWindow"}},
        {"changing room", {with([](Facts& f) { f.changingScene = f.sending = true; }), "play.changingRoom"}},
        {"welcome voice before preparing",
         {with([](Facts& f) { f.welcomeVoiceBusy = f.preparing = true; }), "play.speaking"}},
        {"preparing", {with([](Facts& f) { f.preparing = f.skillsPerforming = true; }), "play.preparing"}},
        {"welcome voice and preparing count only in the main room",
         {with([](Facts& f) { f.welcomeVoiceBusy = f.preparing = true, f.mainRoom = false; }), std::nullopt}},
        {"a voice conversation in any window",
         {with([](Facts& f) { f.voiceConversation = f.skillsPerforming = true; }), "play.speaking"}},
        {"sending", {with([](Facts& f) { f.sending = true; }), "play.speaking"}},
        {"skills performing", {with([](Facts& f) { f.skillsPerforming = true; }), "play.busy"}},
        {"suspended playback", {with([](Facts& f) { f.playbackActive = false; }), "play.busy"}},
    };
    for (const auto& [name, c] : cases) {
        EXPECT_EQ(MacRoomPlayBlock::reasonKey(c.first), c.second) << name;
        for (const QString& language : NativeCopy::supportedLanguages()) {
            if (c.second) {
                EXPECT_TRUE(NativeCopy::contains(*c.second, language)) << name << " in " << language.toStdString();
            }
        }
    }
}

} // namespace
} // namespace palvine
