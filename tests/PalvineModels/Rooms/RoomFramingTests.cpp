#include "PalvineModels/Rooms/NativeFocusGeometry.h"
#include "PalvineModels/Rooms/NativeRoomFraming.h"
#include "PalvineModels/Rooms/NativeRoomVisit.h"
#include "PalvineModels/Rooms/NativeSimonCompletion.h"
#include "PalvineModels/Rooms/NativeTouchCoachState.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace palvine;

namespace {

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

} // namespace

TEST(NativeFocusGeometry, CoversTheViewportAroundTheFocus)
{
    struct Case {
        QSizeF viewport;
        double aspect;
        QPointF focus;
        QRectF expected;
    };
    const Case cases[] = {
        {{400, 300}, 1, {0.5, 0.5}, {0, -50, 400, 400}},      {{400, 300}, 1, {0, 0}, {0, 0, 400, 400}},
        {{400, 300}, 1, {1, 1}, {0, -100, 400, 400}},         {{400, 300}, 1, {-3, 7}, {0, -100, 400, 400}},
        {{100, 100}, 2, {1, 0.5}, {-100, 0, 200, 100}},       {{400, 300}, 0, {0.5, 0.5}, {0, 0, 0, 0}},
        {{400, 300}, -1, {0.5, 0.5}, {0, 0, 0, 0}},           {{400, 300}, INFINITY, {0.5, 0.5}, {0, 0, 0, 0}},
        {{400, 300}, std::nan(""), {0.5, 0.5}, {0, 0, 0, 0}}, {{0, 300}, 1, {0.5, 0.5}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NativeFocusGeometry::frame(c.viewport, c.aspect, c.focus), c.expected);
}

TEST(NativeRoomFraming, ReadsZoneRectangles)
{
    const JSONValue zones = json(R"({"a":[0.2,0.1,0,0.3],"b":[0.2,0.1,0.3],"c":["a",0.1,0.3,0.3],
                                      "d":[0.5,0.5,-0.2,0.1,9],"e":{"x":1}})");
    EXPECT_FALSE(NativeRoomFraming::zoneRect(zones, "a"));
    EXPECT_FALSE(NativeRoomFraming::zoneRect(zones, "b"));
    EXPECT_EQ(NativeRoomFraming::zoneRect(zones, "c"), QRectF(0, 0.1, 0.3, 0.3));
    EXPECT_EQ(NativeRoomFraming::zoneRect(zones, "d"), QRectF(0.5, 0.5, -0.2, 0.1));
    EXPECT_FALSE(NativeRoomFraming::zoneRect(zones, "e"));
    EXPECT_FALSE(NativeRoomFraming::zoneRect(json("[1]"), "a"));
}

TEST(NativeRoomFraming, FindsTheSubjectsCentre)
{
    EXPECT_DOUBLE_EQ(NativeRoomFraming::focalX(std::nullopt, std::nullopt, std::nullopt), 0.5);
    EXPECT_DOUBLE_EQ(NativeRoomFraming::focalX(std::nullopt, QRectF(0.1, 0, 0.2, 1), std::nullopt), 0.2);
    EXPECT_DOUBLE_EQ(NativeRoomFraming::focalX(json(R"({"head":[0.6,0.2,0.8,0.4]})"), std::nullopt, std::nullopt), 1);

    // Eyes above the head but within its width: fine for a dog, strays for a person.
    const JSONValue zones = json(R"({"head":[0.4,0.4,0.2,0.2],"eyes":[0.45,0.1,0.1,0.05],"nose":[0.3,0.3,0.1,0.1]})");
    const JSONValue dogZones = json(R"({"head":[0.4,0.4,0.2,0.2],"eyes":[0.45,0.1,0.1,0.05]})");
    EXPECT_EQ(NativeRoomFraming::subjectRect(dogZones, "dog@2"), QRectF(0.4, 0.4, 0.2, 0.2));
    const auto human = NativeRoomFraming::subjectRect(dogZones, "human");
    ASSERT_TRUE(human);
    EXPECT_NEAR(human->left(), 0.44, 1e-9);
    EXPECT_NEAR(human->right(), 0.56, 1e-9);
    // The nose strays sideways for every kit: the box spans eyes and nose with a 10% margin.
    const auto box = NativeRoomFraming::subjectRect(zones, "cat");
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->left(), 0.3 - 0.025, 1e-9);
    EXPECT_NEAR(box->right(), 0.55 + 0.025, 1e-9);
    EXPECT_NEAR(NativeRoomFraming::focalX(zones, std::nullopt, QString("cat")), box->center().x(), 1e-12);
    // Without a head the subject bounds decide.
    EXPECT_DOUBLE_EQ(
        NativeRoomFraming::focalX(json(R"({"eyes":[0,0,0.1,0.1]})"), QRectF(0.7, 0, 0.2, 1), QString("dog")), 0.8);
}

TEST(NativeTouchCoachState, InvitesUntouchedZonesUntilDismissed)
{
    NativeTouchCoachState coach(0, {{"head", 2}});
    const QStringList zones{"head", "back", "paw"};
    EXPECT_EQ(coach.invite(zones, {{"head", 2}}), QString("head"));
    coach.update(zones, {{"head", 3}});
    EXPECT_EQ(coach.currentZone, QString("back"));
    // The invitation stays put while its zone is untouched, even if an earlier zone is untouched again.
    EXPECT_EQ(coach.invite({"paw", "back"}, {{"head", 3}}), QString("back"));
    EXPECT_EQ(coach.invite({"paw", "back"}, {{"head", 3}, {"back", 1}}), QString("paw"));
    EXPECT_FALSE(coach.invite(zones, {{"head", 3}, {"back", 1}, {"paw", 1}}));
    coach.dismiss();
    EXPECT_FALSE(coach.currentZone);
    EXPECT_FALSE(coach.invite(zones, {}));

    EXPECT_FALSE(NativeTouchCoachState(1, {}).invite(zones, {}));
}

TEST(NativeTouchCoachState, PlacesThePillBesideTheHead)
{
    const QRectF bounds(0, 0, 400, 300);
    const QRectF head(150, 100, 100, 100);
    const QSizeF pill(60, 30);
    // Touch left of the head's centre: pill left of the head, offset max(50 + 20, 72) = 72.
    EXPECT_EQ(NativeTouchCoachState::pillFrame({160, 150}, head, pill, bounds), QRectF(200 - 72 - 60, 135, 60, 30));
    EXPECT_EQ(NativeTouchCoachState::pillFrame({240, 150}, head, pill, bounds), QRectF(272, 135, 60, 30));
    // y is kept inside the bounds.
    EXPECT_EQ(NativeTouchCoachState::pillFrame({240, 295}, head, pill, bounds)->top(), 270);
    // No room on either side: above the head, or none without a head.
    const QRectF narrow(100, 0, 200, 300);
    EXPECT_EQ(NativeTouchCoachState::pillFrame({200, 150}, head, pill, narrow), QRectF(170, 50, 60, 30));
    EXPECT_FALSE(NativeTouchCoachState::pillFrame({200, 150}, std::nullopt, pill, QRectF(0, 0, 150, 300)));
    EXPECT_FALSE(NativeTouchCoachState::pillFrame({200, 150}, head, QSizeF(500, 30), bounds));
}

TEST(NativeSimonCompletion, DeliversOncePerGame)
{
    NativeSimonCompletion completion;
    EXPECT_FALSE(completion.finish("p1", 5, 4));
    EXPECT_FALSE(completion.finish("p1", -1, 4));
    EXPECT_FALSE(completion.finish("p1", 0, 0));
    const auto result = completion.finish("p1", 3, 4);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value("game"), JSONValue(QString("simon")));
    EXPECT_EQ(result->value("points"), JSONValue(3.0));
    EXPECT_EQ(result->value("rounds"), JSONValue(4.0));
    EXPECT_EQ(result->value("petID"), JSONValue(QString("p1")));
    EXPECT_FALSE(completion.finish("p1", 3, 4));
}

TEST(NativeRoomVisit, DecodesTheWireForm)
{
    const auto visit = coding::decode<NativeRoomVisit>(
        QByteArray(R"({"visit_id":"v1","entered_at":"2024-05-01T08:00:00Z","met_at":null})"), coding::wire);
    EXPECT_EQ(visit.visitId, "v1");
    EXPECT_FALSE(visit.metAt);
    EXPECT_THROW(coding::decode<NativeRoomVisit>(QByteArray(R"({"visit_id":"v1"})"), coding::wire), DecodingError);
}
