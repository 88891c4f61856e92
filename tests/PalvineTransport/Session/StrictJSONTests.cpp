#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineTransport/Transport/NDJSONParser.h"

#include <gtest/gtest.h>

using namespace palvine;

namespace {

// A record that takes any JSON under "value": only the text's own validity can fail it.
struct AnyValue {
    JSONValue value;
    QString text;
    static const auto& codingFields()
    {
        static const auto fields =
            std::make_tuple(coding::field("value", &AnyValue::value), coding::field("text", &AnyValue::text));
        return fields;
    }
};

struct Invalid {
    const char* category;
    QByteArray value; // placed where a JSON value stands
};

// Texts RFC 8259 refuses that a lenient reader takes.
const Invalid invalidValues[] = {
    {"number ending in a point", "-2."},
    {"number starting with a point", ".2e-3"},
    {"point before an exponent", "2.e3"},
    {"zero point before an exponent", "0.e1"},
    {"hexadecimal escape", R"("\x00")"},
    {"octal escape", R"("\0")"},
    {"upper-case unicode escape", R"("\U0041")"},
    {"lone high surrogate then a letter", R"("\uD800\u0041")"},
    {"cut surrogate escape", R"("\uD800\u")"},
    {"unescaped tab", "\"a\tb\""},
    {"unescaped NUL", QByteArray("\"a\0b\"", 5)},
    {"unescaped control character", "\"a\x1f"
                                    "b\""},
};

} // namespace

TEST(StrictJSON, EveryWayJSONEntersRefusesTextsOutsideTheStandard)
{
    for (const Invalid& invalid : invalidValues) {
        SCOPED_TRACE(invalid.category);
        // The value decoder, bare and inside an object.
        EXPECT_THROW(JSONValue::decode(invalid.value), DecodingError);
        EXPECT_THROW(JSONValue::decode(R"({"value":)" + invalid.value + "}"), DecodingError);

        // The record coder, over the same bytes as a valid object.
        const QByteArray object = R"({"text":"t","value":)" + invalid.value + "}";
        try {
            coding::decode<AnyValue>(object);
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_TRUE(error.message().startsWith(u"invalid JSON")) << error.what();
        }

        // The stream parser: the line fails, no event comes out of it, and the next line reads.
        NDJSONParser parser;
        QList<ChatEvent> events;
        const QByteArray stream = R"({"type":"say_delta","text":"a","extra":)" + invalid.value +
                                  "}\n"
                                  R"({"type":"say_delta","text":"b"})"
                                  "\n";
        const auto sink = [&](ChatEvent&& event) { events.append(std::move(event)); };
        EXPECT_THROW(parser.push(QByteArrayView(stream), sink), DecodingError);
        EXPECT_TRUE(events.isEmpty());
        EXPECT_TRUE(parser.buffer().isEmpty());
        parser.push(QByteArrayView(stream).sliced(stream.indexOf('\n') + 1), sink);
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(*events[0].text(), u"b");
    }
}

TEST(StrictJSON, ValidTextsAtTheEdgesStillDecode)
{
    const struct {
        QByteArray text;
        JSONValue expected;
    } cases[] = {
        {"-0", JSONValue(0.0)},
        {"1E2", JSONValue(100.0)},
        {"-2.5e-3", JSONValue(-0.0025)},
        {"9223372036854775807", JSONValue(qint64(9223372036854775807))},
        {"18446744073709551616", JSONValue(18446744073709551616.0)},
        {R"([-123456789012345678901234567890,"123456789012345678901234567890"])",
         JSONValue(JSONValue::Array{JSONValue(-1.2345678901234568e29), JSONValue("123456789012345678901234567890")})},
        {R"("\u00e9\ud83d\ude00\/\b\f\n\r\t")", JSONValue(QStringLiteral("é😀/\b\f\n\r\t"))},
        {" [ ] ", JSONValue(JSONValue::Array())},
        {"\"\"", JSONValue(QString())},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(JSONValue::decode(text), expected) << text.constData();
        EXPECT_EQ(coding::decode<AnyValue>(R"({"text":"t","value":)" + text + "}").value, expected) << text.constData();
    }
    // A 64-bit integer keeps every digit through the coder.
    EXPECT_EQ(coding::decode<qint64>(QByteArray("9007199254740993")), 9007199254740993LL);
}
