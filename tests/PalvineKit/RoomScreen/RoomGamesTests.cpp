#include "PalvineKit/RoomScreen/NativeRoomGames.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

TEST(RoomGames, WhatAKitIsOffered)
{
    struct Case {
        QStringList registry;
        const char* kit;
        QStringList available;
    };
    const QStringList pixels = list({"balloon", "ducklings", "pillows"});
    const Case cases[] = {
        {{}, "human@1", list({"rps"}) + pixels},
        {list({"memory_match", "simon", "four_row", "rps"}), "cat@2", list({"memory_match", "four_row"}) + pixels},
        {list({"memory_match", "simon", "four_row", "rps"}), "human",
         list({"memory_match", "four_row", "rps"}) + pixels},
        {list({"four_row", "four_row", ""}), "cat", list({"four_row", "four_row"}) + pixels},
        {{}, "@human", list({"rps"}) + pixels},
        {{}, "humanoid@1", pixels},
        {list({"rps"}), "Human", pixels},
        {list({"rps"}), "", pixels},
        {list({"rps"}), "@@", pixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kit " << c.kit << " registry " << c.registry.join(',').toStdString());
        const QString kit = QString::fromUtf8(c.kit);
        EXPECT_EQ(NativeRoomGames::available(c.registry, kit), c.available);
        EXPECT_EQ(NativeRoomGames::offered(c.registry, kit), c.available.mid(0, c.available.size() - 3));
    }
}

TEST(RoomGames, GameToolIdentifiers)
{
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"game:ducklings", QStringLiteral("ducklings")},
        {"game:rps", QStringLiteral("rps")},
        {"game:four_row", QStringLiteral("four_row")},
        {"game:simon", std::nullopt},
        {"game:", std::nullopt},
        {"games", std::nullopt},
        {"GAME:rps", std::nullopt},
        {"game: rps", std::nullopt},
        {"game:rps ", std::nullopt},
    };
    for (const auto& [tool, game] : cases)
        EXPECT_EQ(NativeRoomGames::game(QString::fromUtf8(tool)), game) << tool;
    EXPECT_EQ(NativeRoomGames::boardGames(),
              QSet<QString>({QStringLiteral("four_row"), QStringLiteral("memory_match"), QStringLiteral("rps")}));
}

} // namespace
} // namespace palvine
