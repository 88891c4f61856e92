#include "PalvineModels/PixelGames/PixelGame.h"

#include "tests/support/TemporaryHome.h"

#include "Platform/UserDefaults.h"

#include <gtest/gtest.h>

namespace palvine {

TEST(PixelRandom, IsSplitMix64)
{
    PixelRandom zero{0};
    EXPECT_EQ(zero.next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(zero.state, PixelRandom::increment);

    PixelRandom a{42};
    PixelRandom b{42};
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.next(), b.next());
}

TEST(PixelRandom, DrawsAsDocumented)
{
    PixelRandom random{7};
    const quint64 before = random.state;
    EXPECT_EQ(random.int_(0), 0);
    EXPECT_EQ(random.int_(-3), 0);
    EXPECT_EQ(random.state, before);
    EXPECT_EQ(random.int_(1), 0);
    EXPECT_NE(random.state, before);

    PixelRandom reference{7};
    PixelRandom drawn{7};
    EXPECT_EQ(drawn.int_(10), qint64(reference.next() % 10));
    EXPECT_EQ(drawn.unit(), double(reference.next() >> 11) / 9007199254740992.0);
    const double expected = 5 + double(reference.next() >> 11) / 9007199254740992.0 * 10;
    EXPECT_EQ(drawn.range(5, 15), expected);

    PixelRandom many{123};
    for (int i = 0; i < 10000; ++i) {
        const double value = many.unit();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(PixelGame, RawValuesAndCoding)
{
    EXPECT_EQ(PixelGame(PixelGame::ducklings).rawValue(), QStringLiteral("ducklings"));
    EXPECT_EQ(PixelGame::fromRawValue(QStringLiteral("pillows")), PixelGame(PixelGame::pillows));
    EXPECT_FALSE(PixelGame::fromRawValue(QStringLiteral("Balloon")));
    EXPECT_EQ(coding::decode<PixelGame>(JSONValue("ducklings")), PixelGame(PixelGame::ducklings));
    EXPECT_THROW(coding::decode<PixelGame>(JSONValue("duckling")), DecodingError);
    EXPECT_EQ(coding::encode(PixelGame(PixelGame::balloon)), JSONValue("balloon"));
    EXPECT_EQ(PixelGame::allCases()[0], PixelGame(PixelGame::balloon));
    EXPECT_EQ(PixelGame::allCases()[2], PixelGame(PixelGame::pillows));
}

class PixelGameRecordsTest : public test::TemporaryHome {};

TEST_F(PixelGameRecordsTest, KeepsBestAndLastPerScope)
{
    const PixelGameRecords records{QStringLiteral("pet-1"), std::nullopt};
    EXPECT_EQ(records.best(PixelGame::balloon), 0);
    EXPECT_FALSE(records.last());

    EXPECT_FALSE(records.finish(PixelGame::balloon, 0));
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("palvine.pixel.pet-1.balloon.best")));
    EXPECT_EQ(records.last(), PixelGame(PixelGame::balloon));

    EXPECT_TRUE(records.finish(PixelGame::balloon, 5));
    EXPECT_FALSE(records.finish(PixelGame::balloon, 5)); // a new best must be strictly greater
    EXPECT_FALSE(records.finish(PixelGame::balloon, 3));
    EXPECT_EQ(records.best(PixelGame::balloon), 5);
    EXPECT_EQ(UserDefaults::standard().integerValue(QStringLiteral("palvine.pixel.pet-1.balloon.best")), 5);

    EXPECT_TRUE(records.finish(PixelGame::pillows, 2));
    EXPECT_EQ(UserDefaults::standard().stringValue(QStringLiteral("palvine.pixel.pet-1.last")),
              QStringLiteral("pillows"));
    EXPECT_EQ(records.best(PixelGame::balloon), 5);

    const PixelGameRecords other{QStringLiteral("pet-2"), std::nullopt};
    EXPECT_EQ(other.best(PixelGame::balloon), 0);
    EXPECT_FALSE(other.last());
}

TEST_F(PixelGameRecordsTest, UnknownLastGameIsAbsent)
{
    UserDefaults::standard().setString(QStringLiteral("palvine.pixel.s.last"), QStringLiteral("chess"));
    EXPECT_FALSE((PixelGameRecords{QStringLiteral("s"), std::nullopt}.last()));
}

TEST_F(PixelGameRecordsTest, UnusableSuiteFallsBackToTheStandardStore)
{
    const PixelGameRecords records{QStringLiteral("s"), QStringLiteral("bad/name")};
    EXPECT_TRUE(records.finish(PixelGame::ducklings, 4));
    EXPECT_EQ(UserDefaults::standard().integerValue(QStringLiteral("palvine.pixel.s.ducklings.best")), 4);
}

} // namespace palvine
