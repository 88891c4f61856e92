#include "PalvineModels/Coding/CodingError.h"
#include "PalvineModels/JSONValue.h"

#include <cmath>
#include <gtest/gtest.h>

namespace palvine {

TEST(JSONValue, DecodesEveryKindStrictlyByType)
{
    const JSONValue array = JSONValue::decode(R"([true, 1, "1", 1.5, null])");
    const auto elements = array.array();
    ASSERT_EQ(elements.size(), 5);
    EXPECT_EQ(elements[0].kind(), JSONValue::Kind::boolean);
    EXPECT_EQ(elements[1].kind(), JSONValue::Kind::number);
    EXPECT_EQ(elements[1].number(), 1.0);
    EXPECT_EQ(elements[2].kind(), JSONValue::Kind::string);
    EXPECT_EQ(elements[3].number(), 1.5);
    EXPECT_TRUE(elements[4].isNull());
    EXPECT_NE(elements[0], elements[1]); // true is not 1
    EXPECT_NE(elements[1], elements[2]); // 1 is not "1"
}

TEST(JSONValue, DecodesBareTopLevelValues)
{
    EXPECT_EQ(JSONValue::decode("true"), JSONValue(true));
    EXPECT_EQ(JSONValue::decode(" 3 "), JSONValue(3.0));
    EXPECT_EQ(JSONValue::decode(R"("x")"), JSONValue("x"));
    EXPECT_TRUE(JSONValue::decode("null").isNull());
    for (const char* bad : {"", "tru", "{", "1 2", "[1]]", "\"a\" \"b\"", "1,2"})
        EXPECT_THROW(JSONValue::decode(bad), DecodingError) << bad;
}

TEST(JSONValue, KeepsNullEntriesAndReadsMissingKeysAsNull)
{
    const JSONValue object = JSONValue::decode(R"({"a": null})");
    EXPECT_EQ(object.object().size(), 1);
    EXPECT_TRUE(object["a"].isNull());
    EXPECT_TRUE(object["missing"].isNull());
    EXPECT_EQ(object.data(), QByteArray(R"({"a":null})"));
    for (const JSONValue& notObject : {JSONValue::decode("[1]"), JSONValue("t"), JSONValue()})
        EXPECT_EQ(notObject["a"]["b"].string(), QString());
}

TEST(JSONValue, AccessorsAnswerFallbacksForOtherKinds)
{
    EXPECT_EQ(JSONValue("12").number(), 0.0);
    EXPECT_EQ(JSONValue(12.0).string(), QString());
    EXPECT_FALSE(JSONValue(1.0).boolean());
    EXPECT_TRUE(JSONValue(true).array().isEmpty());
    EXPECT_TRUE(JSONValue(1.0).object().isEmpty());
    EXPECT_FALSE(JSONValue(false).isNull());
}

TEST(JSONValue, SettingAnswersANewObject)
{
    const JSONValue null;
    const JSONValue set = null.setting(QStringLiteral("k"), JSONValue(1.0));
    EXPECT_EQ(set.object().size(), 1);
    EXPECT_TRUE(null.isNull()); // the receiver is unchanged
    const JSONValue cleared = set.setting(QStringLiteral("k"), JSONValue());
    EXPECT_EQ(cleared.object().size(), 1);
    EXPECT_TRUE(cleared["k"].isNull());
    EXPECT_EQ(JSONValue(2.0).setting(QStringLiteral("a"), JSONValue("b")), JSONValue::decode(R"({"a":"b"})"));
}

TEST(JSONValue, ComparesNumbersAsDoubles)
{
    EXPECT_EQ(JSONValue::decode("0"), JSONValue::decode("-0.0"));
    EXPECT_EQ(JSONValue::decode("1"), JSONValue::decode("1.0"));
    EXPECT_NE(JSONValue(std::nan("")), JSONValue(std::nan("")));
    EXPECT_EQ(JSONValue::decode(R"({"a":[1,{"b":null}]})"), JSONValue::decode(R"({"a":[1.0,{"b":null}]})"));
    EXPECT_NE(JSONValue::decode(R"({"a":1})"), JSONValue::decode(R"({"a":1,"b":2})"));
}

TEST(JSONValue, ReadsIdentifiers)
{
    struct Case {
        const char* json;
        QString selfID;
        qint64 tripDropID;
    };
    const Case cases[] = {
        {R"({"id": 42})", QStringLiteral("42"), 0},
        {R"({"id": 42.9})", QStringLiteral("42"), 0},
        {R"({"id": -3.5})", QStringLiteral("-3"), 0},
        {R"({"id": 1e300})", QString(), 0},
        {R"({"id": "abc"})", QStringLiteral("abc"), 0},
        {R"({"id": true})", QString(), 0},
        {R"("abc")", QString(), 0},
        {R"({"n": 3.9})", QString(), 3},
        {R"({"n": -1e30})", QString(), 0},
        {R"({"n": "3"})", QString(), 0},
    };
    for (const Case& c : cases) {
        const JSONValue value = JSONValue::decode(c.json);
        EXPECT_EQ(value.selfID(), c.selfID) << c.json;
        EXPECT_EQ(value.tripDropID(), c.tripDropID) << c.json;
    }
    EXPECT_EQ(JSONValue::decode(R"({"key": "k1"})").ledgerID(), QStringLiteral("k1"));
    EXPECT_EQ(JSONValue::decode(R"({"key": 1})").ledgerID(), QString());
}

TEST(JSONValue, ReadsLifeIdentifiers)
{
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id": "own", "subject": {"kind": "moment", "id": "m1"}})", "moment:m1"},
        {R"({"subject": {"kind": 3, "id": "m1"}})", ":m1"},
        {R"({"subject": {"kind": "moment", "id": ""}, "task_id": "t1"})", "t1"},
        {R"({"id": 7, "room_id": "r1"})", "r1"},
        {R"({"slug": ""})", ""},
        {R"({"giftId": "g", "propId": "p"})", "g"},
        {R"("plain")", "plain"},
        {R"(["a"])", ""},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(JSONValue::decode(json).lifeID(), QString::fromUtf8(expected)) << json;
}

TEST(JSONValue, RefusesToWriteNonFiniteNumbers)
{
    const JSONValue tree = JSONValue().setting(QStringLiteral("a"), JSONValue(JSONValue::Array{JSONValue(INFINITY)}));
    EXPECT_THROW(tree.data(), EncodingError);
    EXPECT_THROW(tree.jsonString(), EncodingError);
    EXPECT_THROW(JSONValue(std::nan("")).data(), EncodingError);
    EXPECT_EQ(JSONValue("x").data(), QByteArray("\"x\""));
    EXPECT_EQ(JSONValue::decode(JSONValue::decode(R"({"a":[1,"b",null,true]})").data()),
              JSONValue::decode(R"({"a":[1,"b",null,true]})"));
}

} // namespace palvine
