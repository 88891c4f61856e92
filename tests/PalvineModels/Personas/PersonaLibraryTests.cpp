#include "PalvineModels/Personas/NativePersonaLibrary.h"

#include <gtest/gtest.h>

using namespace palvine;

namespace {

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

QStringList ids(const QList<JSONValue>& personas)
{
    QStringList result;
    for (const auto& persona : personas)
        result.append(persona["id"].string());
    return result;
}

const QList<JSONValue> personas = json(R"([
    {"id":"f1","group":"friend"}, {"id":"b1","group":"buddy"}, {"id":"g1","group":"girlfriend"},
    {"id":"g2","group":"girlfriend"}, {"id":"y1","group":"boyfriend"}, {"id":"m1","group":"family"},
    {"id":"n1"}, {"id":"n2","group":""}, {"id":"x1","group":7}
])")
                                      .array();

} // namespace

TEST(NativePersonaLibrary, OffersGroupedPersonasToHumans)
{
    EXPECT_EQ(ids(NativePersonaLibrary::offered(personas, "human")), (QStringList{"f1", "b1", "g1", "g2", "y1", "m1"}));
    EXPECT_EQ(NativePersonaLibrary::offered(personas, "pet"), personas);
    EXPECT_EQ(NativePersonaLibrary::offered(personas, "Human"), personas);
}

TEST(NativePersonaLibrary, FitsAroundARomanticDefault)
{
    struct Case {
        std::optional<QString> defaultID;
        QStringList expected;
    };
    const Case cases[] = {
        {std::nullopt, {"f1", "b1"}},        {QString("g2"), {"f1", "b1", "g1", "g2"}},
        {QString("y1"), {"f1", "b1", "y1"}}, {QString("f1"), {"f1", "b1"}},
        {QString("m1"), {"f1", "b1"}},       {QString("missing"), {"f1", "b1"}},
        {QString("x1"), {"f1", "b1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(NativePersonaLibrary::fitting(personas, "human", c.defaultID)), c.expected);
    EXPECT_EQ(NativePersonaLibrary::fitting(personas, "pet", QString("g1")), personas);
}

TEST(NativePersonaLibrary, ReferencesCarryIdentifierAndVersion)
{
    EXPECT_EQ(NativePersonaLibrary::reference(json(R"({"id":"p1","group":"friend"})")),
              json(R"({"id":"p1","version":null})"));
    EXPECT_EQ(NativePersonaLibrary::reference(json(R"({"id":"p1","version":{"v":3}})")),
              json(R"({"id":"p1","version":{"v":3}})"));
    EXPECT_FALSE(NativePersonaLibrary::reference(json(R"({"id":""})")));
    EXPECT_FALSE(NativePersonaLibrary::reference(json(R"({"id":4})")));
    EXPECT_FALSE(NativePersonaLibrary::reference(std::nullopt));
}
