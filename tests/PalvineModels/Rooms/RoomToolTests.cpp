#include "PalvineModels/Rooms/NativeRoomRailRules.h"
#include "PalvineModels/Rooms/NativeRoomTool.h"
#include "PalvineModels/Rooms/NativeToolboxNavigation.h"

#include <gtest/gtest.h>

using namespace palvine;
using Tool = NativeRoomTool::Case;

namespace {

NativeCapabilities::Features allFlags()
{
    NativeCapabilities::Features features;
    features.bond = true;
    features.moments = true;
    features.wardrobe = true;
    features.privateMedia = true;
    features.studio = true;
    return features;
}

QList<NativeRoomTool> tools(std::initializer_list<Tool> cases)
{
    QList<NativeRoomTool> result;
    for (Tool c : cases)
        result.append(c);
    return result;
}

QStringList ids(const QList<CompanionAction>& actions)
{
    QStringList result;
    for (const auto& action : actions)
        result.append(action.id);
    return result;
}

} // namespace

TEST(NativeRoomTool, VisibleToolsFollowKitAndFlags)
{
    NativeCapabilities::Features bondOnly;
    bondOnly.bond = true;
    NativeCapabilities::Features noBond = allFlags();
    noBond.bond = false;

    struct Case {
        QString kit;
        std::optional<NativeCapabilities::Features> features;
        QList<NativeRoomTool> expected;
    };
    const Case cases[] = {
        {"dog@3", allFlags(), tools({Tool::moments, Tool::wardrobe, Tool::photo, Tool::profile, Tool::skills})},
        {"human_memorial", allFlags(), tools({Tool::moments, Tool::photo, Tool::voice, Tool::profile, Tool::skills})},
        {"human", allFlags(),
         tools({Tool::moments, Tool::wardrobe, Tool::photo, Tool::voice, Tool::profile, Tool::skills})},
        {"memorial@2", allFlags(), tools({Tool::moments, Tool::photo, Tool::voice, Tool::profile, Tool::skills})},
        {"cat", bondOnly, tools({Tool::profile, Tool::skills})},
        {"cat", noBond, {}},
        {"cat", std::nullopt, {}},
        {"", allFlags(), {}},
        {"robot", allFlags(), {}},
        {"Dog", allFlags(), {}},
        {"@dog", allFlags(), tools({Tool::moments, Tool::wardrobe, Tool::photo, Tool::profile, Tool::skills})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeRoomTool::visible(c.kit, c.features), c.expected) << c.kit.toStdString();
}

TEST(NativeRoomTool, RawValuesPagesAndSymbols)
{
    EXPECT_EQ(NativeRoomTool::allCases().size(), 6);
    for (const NativeRoomTool& tool : NativeRoomTool::allCases())
        EXPECT_EQ(NativeRoomTool::fromRawValue(tool.rawValue()), tool);
    EXPECT_FALSE(NativeRoomTool::fromRawValue("Moments"));
    EXPECT_FALSE(NativeRoomTool::fromRawValue("about"));
    const NativeRoomTool profile(Tool::profile);
    EXPECT_EQ(profile.page(), "about");
    EXPECT_EQ(profile.symbol(), "info.circle");
    EXPECT_EQ(profile.titleKey(), "native.aboutCompanion");
    EXPECT_FALSE(profile.title().isEmpty());
}

TEST(NativeRoomRailRules, PicksRailActionsByKit)
{
    QList<CompanionAction> input;
    for (const char* id : {"praise", "call", "pet", "pet", "laugh"}) {
        CompanionAction action;
        action.id = id;
        input.append(action);
    }
    EXPECT_EQ(ids(NativeRoomRailRules::actions(input, "cat")), (QStringList{"pet", "praise"}));
    EXPECT_EQ(ids(NativeRoomRailRules::actions(input, "animal@1")), (QStringList{"pet", "praise"}));
    EXPECT_EQ(ids(NativeRoomRailRules::actions(input, "human")), (QStringList{"laugh", "call"}));
    EXPECT_TRUE(NativeRoomRailRules::actions(input, "").isEmpty());
    EXPECT_TRUE(NativeRoomRailRules::actions(input, "bird").isEmpty());
}

TEST(NativeRoomRailRules, CountsButtonsThatFit)
{
    struct Case {
        QList<double> widths;
        double available;
        double fixed;
        qint64 limit;
        qint64 expected;
    };
    const Case cases[] = {
        {{100, 100, 100}, 300, 0, 5, 2},
        {{100, 100, 100}, 324, 0, 5, 3},
        {{100, 100, 100}, 300, 0, 1, 1},
        {{100, 100, 100}, 300, 0, 0, 0},
        {{100, 100, 100}, 300, 0, -3, 0},
        {{100, 0, 100}, 1000, 0, 5, 1},
        {{-5, 100}, 1000, 0, 5, 0},
        {{100}, 107, 0, 5, 0},
        {{100, 100}, 300, 100, 5, 1},
        {{std::nan(""), 100}, 1000, 0, 5, 0},
        {{}, 1000, 0, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeRoomRailRules::fittingCount(c.widths, c.available, c.fixed, c.limit, 8), c.expected);
}

TEST(NativeToolboxNavigation, MovesThroughKnownTools)
{
    EXPECT_EQ(NativeToolboxNavigation::tools().size(), 27);
    NativeToolboxNavigation navigation = NativeToolboxNavigation::wall();
    navigation.show("gym");
    EXPECT_EQ(navigation.path, QStringList{"workout"});
    navigation.show("workout");
    navigation.show("unknown");
    EXPECT_EQ(navigation.path, QStringList{"workout"});
    EXPECT_FALSE(navigation.previousPage());
    navigation.show("game:rps");
    EXPECT_EQ(navigation.page(), QString("game:rps"));
    EXPECT_EQ(navigation.previousPage(), QString("workout"));
    navigation.back();
    navigation.back();
    navigation.back();
    EXPECT_EQ(navigation, NativeToolboxNavigation::wall());
    EXPECT_FALSE(navigation.page());

    EXPECT_EQ(NativeToolboxNavigation::notebook().path, QStringList{"notebook"});
    EXPECT_EQ(NativeToolboxNavigation::tool("Notebook"), NativeToolboxNavigation::wall());
}

TEST(NativeToolboxCatalog, GroupsForMemorialAndOthers)
{
    const auto memorial = NativeToolboxCatalog::groups(true);
    ASSERT_EQ(memorial.size(), 3);
    EXPECT_EQ(memorial[1], (NativeToolboxCatalog::Group{"bodyNote", {"water", "breathe", "goodnight", "notebook"}}));
    const auto others = NativeToolboxCatalog::groups(false);
    ASSERT_EQ(others.size(), 4);
    EXPECT_EQ(others[3], (NativeToolboxCatalog::Group{"together", {"radio", "games", "songs", "props"}}));
    for (const auto& groups : {memorial, others}) {
        for (const auto& group : groups) {
            for (const QString& tool : group.tools)
                EXPECT_TRUE(NativeToolboxNavigation::tools().contains(tool)) << tool.toStdString();
        }
    }
}
