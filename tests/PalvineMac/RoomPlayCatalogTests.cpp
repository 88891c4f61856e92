#include "PalvineMac/AppModel/MacAppModel.h"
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
