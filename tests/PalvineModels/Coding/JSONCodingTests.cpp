#include "PalvineModels/Coding/JSONCoding.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

enum class Mood { happy, waitingYou, unknown };
enum class Strict { one, two };

struct Inner {
    QString title;
    std::optional<qint64> count;
    bool operator==(const Inner&) const = default;
    static const auto& codingFields()
    {
        static const auto fields =
            std::make_tuple(coding::field("title", &Inner::title), coding::field("count", &Inner::count));
        return fields;
    }
};

struct Sample {
    qint64 minClientBuild = 0;
    QString buildId;
    bool flag = false;
    double ratio = 0;
    std::optional<QString> note;
    QList<Inner> items;
    JSONValue settings;
    std::optional<JSONValue> extra;
    Mood mood = Mood::happy;
    QMap<QString, Inner> byKey;
    std::optional<qint64> sinceMs;
    QString imageURL;
    bool operator==(const Sample&) const = default;
    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("minClientBuild", &Sample::minClientBuild), field("buildId", &Sample::buildId),
                            field("flag", &Sample::flag), field("ratio", &Sample::ratio), field("note", &Sample::note),
                            field("items", &Sample::items), field("settings", &Sample::settings),
                            field("extra", &Sample::extra), field("mood", &Sample::mood),
                            field("byKey", &Sample::byKey), field("sinceMs", &Sample::sinceMs, coding::nullWhenAbsent),
                            field("imageURL", &Sample::imageURL, QString(), coding::verbatimKey));
        return fields;
    }
};

} // namespace

template <> struct coding::EnumCoding<Mood> {
    static constexpr std::array strings{std::pair{Mood::happy, std::string_view("happy")},
                                        std::pair{Mood::waitingYou, std::string_view("waiting_you")},
                                        std::pair{Mood::unknown, std::string_view("unknown")}};
    static constexpr Mood fallback = Mood::unknown;
};

template <> struct coding::EnumCoding<Strict> {
    static constexpr std::array strings{std::pair{Strict::one, std::string_view("one")},
                                        std::pair{Strict::two, std::string_view("two")}};
};

namespace {

const QByteArray wireSample = R"({
    "min_client_build": 9007199254740993, "build_id": "b1", "flag": true, "ratio": 0.5,
    "note": null, "items": [{"title": "a", "count": 2}, {"title": "b"}],
    "settings": {"welcome_seen": true}, "mood": "waiting_you",
    "by_key": {"first_key": {"title": "x"}}, "ignored": [1, 2]
})";

} // namespace

TEST(JSONCoding, DecodesWireKeysIntoRecordFields)
{
    const auto sample = coding::decode<Sample>(wireSample, coding::wire);
    EXPECT_EQ(sample.minClientBuild, 9007199254740993); // all 64 bits of an integer survive
    EXPECT_EQ(sample.buildId, QStringLiteral("b1"));
    EXPECT_TRUE(sample.flag);
    EXPECT_EQ(sample.note, std::nullopt);
    ASSERT_EQ(sample.items.size(), 2);
    EXPECT_EQ(sample.items[0], (Inner{QStringLiteral("a"), 2}));
    EXPECT_EQ(sample.items[1].count, std::nullopt);
    // Keys inside a JSONValue and the keys of a map are data: never converted.
    EXPECT_TRUE(sample.settings["welcome_seen"].boolean());
    EXPECT_TRUE(sample.byKey.contains(QStringLiteral("first_key")));
    EXPECT_EQ(sample.mood, Mood::waitingYou);
    EXPECT_EQ(sample.imageURL, QString()); // the fallback of a verbatim key that is missing
}

TEST(JSONCoding, EncodesAndDecodesBackUnderBothStrategies)
{
    Sample sample = coding::decode<Sample>(wireSample, coding::wire);
    sample.extra = JSONValue(3.0);
    for (const auto& options : {coding::wire, coding::propertyNames}) {
        const QByteArray bytes = coding::encodeToBytes(sample, options);
        EXPECT_EQ(coding::decode<Sample>(bytes, options), sample);
    }
    const JSONValue wire = coding::encode(sample, coding::wire);
    EXPECT_TRUE(wire["sinceMs"].isNull());
    EXPECT_TRUE(wire.object().contains(QStringLiteral("since_ms"))); // written as null when asked to
    EXPECT_FALSE(wire.object().contains(QStringLiteral("note")));    // an absent optional is left out
    EXPECT_TRUE(wire.object().contains(QStringLiteral("imageURL")));
    EXPECT_EQ(wire["by_key"]["first_key"]["title"].string(), QStringLiteral("x"));
    EXPECT_EQ(wire["mood"].string(), QStringLiteral("waiting_you"));
}

TEST(JSONCoding, ReadsOneWordAndCamelCaseKeysOnTheWire)
{
    const auto sample = coding::decode<Sample>(
        R"({"minClientBuild": 3, "build_id": "b", "flag": false, "ratio": 1, "items": [], "settings": null,
            "mood": "happy", "byKey": {}})",
        coding::wire);
    EXPECT_EQ(sample.minClientBuild, 3);
    EXPECT_TRUE(sample.settings.isNull()); // a required JSONValue takes null
}

TEST(JSONCoding, RefusesRecordsThatBreakTheirTypes)
{
    const char* base = R"({"min_client_build": 1, "build_id": "b", "flag": true, "ratio": 1, "items": [],
                          "settings": {}, "mood": "happy", "by_key": {} %1})";
    const std::pair<const char*, const char*> cases[] = {
        {R"(, "min_client_build": 1.5)", "min_client_build"},
        {R"(, "min_client_build": 1e300)", "min_client_build"},
        {R"(, "flag": 1)", "flag"},
        {R"(, "build_id": 7)", "build_id"},
        {R"(, "build_id": null)", "build_id"},
        {R"(, "note": 5)", "note"}, // an optional of the wrong type fails the record
        {R"(, "items": [{"title": "a", "count": "2"}])", "items[0].count"},
        {R"(, "items": [{}])", "items[0].title"},
        {R"(, "mood": "Happy")", ""}, // enum strings match exactly (fallback case here)
        {R"(, "by_key": {"k": 3})", "by_key.k"},
    };
    for (const auto& [patch, path] : cases) {
        const QByteArray json = QString::fromUtf8(base).arg(QString::fromUtf8(patch)).toUtf8();
        if (QByteArray(path).isEmpty()) {
            EXPECT_EQ(coding::decode<Sample>(json, coding::wire).mood, Mood::unknown) << patch;
            continue;
        }
        try {
            coding::decode<Sample>(json, coding::wire);
            ADD_FAILURE() << "decoded: " << patch;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.path(), QString::fromUtf8(path)) << patch;
        }
    }
    EXPECT_THROW(coding::decode<Sample>(QByteArray(R"({"build_id": "b"})"), coding::wire), DecodingError);
    EXPECT_THROW(coding::decode<Strict>(QByteArray(R"("three")")), DecodingError);
}

TEST(JSONCoding, AcronymFieldsDoNotRoundTripThroughSnakeCase)
{
    struct Link {
        std::optional<QString> posterURL;
        static const auto& codingFields()
        {
            static const auto fields = std::make_tuple(coding::field("posterURL", &Link::posterURL));
            return fields;
        }
    };
    // "poster_url" reads back as "posterUrl", which is not the field's name: the field stays absent,
    // as it does for the service's other clients.
    EXPECT_EQ(coding::decode<Link>(QByteArray(R"({"poster_url": "x"})"), coding::wire).posterURL, std::nullopt);
    EXPECT_EQ(coding::decode<Link>(QByteArray(R"({"posterURL": "x"})"), coding::wire).posterURL, QStringLiteral("x"));
}

TEST(JSONCoding, RefusesToEncodeNonFiniteNumbers)
{
    Sample sample = coding::decode<Sample>(wireSample, coding::wire);
    sample.ratio = std::nan("");
    EXPECT_THROW(coding::encode(sample), EncodingError);
    sample.ratio = 1;
    sample.extra = JSONValue(JSONValue::Array{JSONValue(std::numeric_limits<double>::infinity())});
    EXPECT_THROW(coding::encode(sample), EncodingError);
}

TEST(JSONCoding, TryDecodeAnswersAbsentInsteadOfFailing)
{
    EXPECT_EQ(coding::tryDecode<Inner>(JSONValue::decode(R"({"title": 1})")), std::nullopt);
    EXPECT_EQ(coding::tryDecode<Inner>(JSONValue::decode(R"({"title": "t"})"))->title, QStringLiteral("t"));
}

} // namespace palvine

namespace palvine {

TEST(JSONCoding, ReadsIntegersAcrossTheirWholeRange)
{
    const std::pair<const char*, std::optional<qint64>> int64Cases[] = {
        {"-1", -1},
        {"0", 0},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"2.0", 2},
        {"-2.5", std::nullopt},
        {"9.3e18", std::nullopt},
    };
    for (const auto& [json, expected] : int64Cases)
        EXPECT_EQ(coding::tryDecode<qint64>(JSONValue::decode(json)), expected) << json;
    EXPECT_EQ(coding::tryDecode<qint32>(JSONValue::decode("-2147483648")), std::numeric_limits<qint32>::min());
    EXPECT_EQ(coding::tryDecode<qint32>(JSONValue::decode("2147483648")), std::nullopt);
}

} // namespace palvine
