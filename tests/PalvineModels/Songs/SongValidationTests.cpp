#include "PalvineModels/Songs/NativeSongValidation.h"

#include <gtest/gtest.h>

using namespace palvine;

namespace {

JSONValue json(const char* text)
{
    return JSONValue::decode(QByteArray(text));
}

const JSONValue limits =
    json(R"({"title_max_chars":10,"lines_min":2,"lines_max":4,"line_limits":{"en":3,"zh":8,"EN":50}})");

std::optional<QString> problem(const QString& title, const QString& lyrics, const QString& language = "en",
                               const JSONValue& options = limits)
{
    return NativeSongValidation::problem(title, lyrics, language, options);
}

} // namespace

TEST(NativeSongValidation, NamesTheFirstBrokenLimit)
{
    using P = std::optional<QString>;
    const QString twoLines = "one two three\nfour five";
    struct Case {
        QString title;
        QString lyrics;
        QString language;
        JSONValue options;
        P expected;
    };
    const Case cases[] = {
        {"Song", twoLines, "en", limits, std::nullopt},
        {" \n\t ", twoLines, "en", limits, "title"},
        {"Song", twoLines, "en", json("[]"), "title"},
        {"Song", twoLines, "en", JSONValue(), "title"},
        {"Song", twoLines, "en", json(R"({"title_max_chars":0.5})"), "title"},
        {"Song", twoLines, "en",
         json(R"({"title_max_chars":1e300,"lines_min":1,"lines_max":9,"line_limits":{"en":9}})"), "title"},
        {"Songtitle!!", twoLines, "en", limits, "title"},
        {QString::fromUtf8("Cafe\u0301 songs"), twoLines, "en", limits, "title"}, // 11 scalars
        {"  Song 1234  ", twoLines, "en", limits, std::nullopt},
        {"Song", QString(2001, u'a'), "en", limits, "line_long"},
        {"Song", "one", "en", limits, "lines"},
        {"Song", "a\nb\nc\nd\ne", "en", limits, "lines"},
        {"Song", "a\r\n\r\nb", "en", limits, std::nullopt},
        {"Song", twoLines, "en", json(R"({"title_max_chars":10,"lines_min":1,"line_limits":{"en":9}})"), "lines"},
        {"Song", twoLines, "en", json(R"({"title_max_chars":10,"lines_max":4,"line_limits":{"en":9}})"), "lines"},
        {"Song", "one two  three\nfour", "en", limits, std::nullopt},
        {"Song", "one two three four\nfive", "en", limits, "line_long"},
        {"Song", twoLines, "fr", limits, "line_long"},
        {"Song", twoLines, "En", limits, "line_long"},
        {"Song", twoLines, "en", json(R"({"title_max_chars":10,"lines_min":1,"lines_max":4,"line_limits":{}})"),
         "line_long"},
        {"Song", twoLines, "en", json(R"({"title_max_chars":10,"lines_min":1,"lines_max":4,"line_limits":{"en":0.9}})"),
         "line_long"},
        {"Song", QString::fromUtf8("一 二 三 四 五 六 七 八\n好"), "zh", limits, std::nullopt},
        {"Song", QString::fromUtf8("一二三四五六七八九\n好"), "zh", limits, "line_long"},
        {"Song", QString(91, u'a') + "\nb", "EN", limits, "line_long"},
        {"Song", QString(90, u'a') + "\nb", "EN", limits, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(problem(c.title, c.lyrics, c.language, c.options), c.expected)
            << c.title.toStdString() << " / " << c.lyrics.left(40).toStdString();
    EXPECT_EQ(problem("Song", QString(1000, u'\n') + QString(1000, u'x')), QString("lines"));
}
