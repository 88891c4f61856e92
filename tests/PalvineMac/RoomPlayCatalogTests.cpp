#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/Rooms/MacRoomPlayCatalog.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "Platform/UserDefaults.h"
#include "tests/support/CompanionFixture.h"

namespace palvine::test {
namespace {

// The room options against a real application model and its user defaults.
class RoomPlayCatalogTest : public CompanionFixture {
protected:
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<MacAppModel> model;
    bool hideCards = false;

    void SetUp() override
    {
        CompanionFixture::SetUp();
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.playback = std::make_shared<FakeCompanionPlayback>();
        options.defaults = defaults.get();
        model = std::make_unique<MacAppModel>(options);
    }
    void TearDown() override
    {
        model.reset();
        CompanionFixture::TearDown();
    }
    QList<NativePlaySheetEntry> entries()
    {
        return MacRoomPlayCatalog::roomOptions(
            *model, {[this] { return hideCards; }, [this](bool value) { hideCards = value; }});
    }
};

TEST_F(RoomPlayCatalogTest, EntriesReadTheModelAndRunsSaveTheFlippedSetting)
{
    model->setSoundEnabled(false);
    model->setBackgroundSound(true);
    model->setAutoNight(false);
    const auto built = entries();
    QStringList symbols;
    for (const auto& entry : built)
        symbols << entry.symbol;
    EXPECT_EQ(symbols, QStringList({"speaker.slash", "checkmark.circle.fill", "circle", "moon"}));

    built[0].run();
    EXPECT_TRUE(model->soundEnabled());
    EXPECT_EQ(defaults->boolValue("soundEnabled"), true);
    built[3].run();
    EXPECT_TRUE(model->autoNight());
    EXPECT_EQ(defaults->boolValue("palvine.mac.autoNight"), true);
    built[1].run();
    EXPECT_FALSE(model->backgroundSound());
    built[2].run();
    EXPECT_TRUE(hideCards);
    built[3].run(); // a stale entry flips the current value back
    EXPECT_FALSE(model->autoNight());
}

} // namespace
} // namespace palvine::test

namespace palvine::test {
namespace {

TEST_F(RoomPlayCatalogTest, TheFirstBlockingReasonWins)
{
    auto* playback = dynamic_cast<FakeCompanionPlayback*>(model->playback().get());
    ASSERT_NE(playback, nullptr);
    MacWindowContext context;
    const QUuid other = QUuid::createUuid();
    enum class Holder { none, here, other };
    const struct {
        const char* name;
        Holder holder;
        bool suspended;
        bool reduceMotion;
        bool tripAway;
        bool mainRoom;
        bool voice;
        std::optional<QString> key;
    } cases[] = {
        {"free", Holder::here, false, false, false, true, false, std::nullopt},
        {"nobody holds the playback", Holder::none, false, false, false, true, false, "play.busy"},
        {"another window holds it", Holder::other, false, false, false, true, false, "play.otherWindow"},
        {"suspended here", Holder::here, true, false, false, true, false, "play.busy"},
        {"reduce motion", Holder::here, false, true, false, true, false, "play.reduceMotion"},
        {"a trip before reduce motion", Holder::here, false, true, true, true, false, "b2.trip_away"},
        {"a trip outside the main room", Holder::here, false, false, true, false, false, std::nullopt},
        {"a voice conversation held here", Holder::here, false, false, false, true, true, "play.speaking"},
    };
    for (const auto& c : cases) {
        playback->holder = c.holder == Holder::none   ? std::nullopt
                           : c.holder == Holder::here ? std::optional(context.id())
                                                      : std::optional(other);
        playback->suspended = c.suspended;
        playback->tripAway = c.tripAway;
        model->setVoiceConversationActive(false, context.id());
        model->setVoiceConversationActive(c.voice, context.id());
        MacRoomPlayCatalog catalog;
        catalog.model = model.get();
        catalog.context = &context;
        catalog.reduceMotion = c.reduceMotion;
        catalog.mainRoom = c.mainRoom;
        EXPECT_EQ(catalog.blockReasonKey(), c.key) << c.name;
        EXPECT_EQ(catalog.away(), c.tripAway) << c.name;
        const NativeSpacePlay play = catalog.spacePlay();
        EXPECT_EQ(play.roomsBusy, c.tripAway || c.holder != Holder::here) << c.name;
        ASSERT_EQ(play.otherEntries.size(), 1) << c.name;
        EXPECT_EQ(play.otherEntries[0].id, QStringLiteral("account"));
    }
}

} // namespace
} // namespace palvine::test
