#include "PalvineModels/Text/NativeChatKey.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineModels/Text/NativeCopyTable.h"

#include "Platform/UserDefaults.h"
#include "tests/support/TemporaryHome.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace palvine {

namespace {

const NativeCopyTable& sampleTable()
{
    static const NativeCopyTable table = NativeCopyTable::fromJSON(R"({
        "en": {"greet": "Hello", "count": "{n} of {total}", "native.unavailable": "EN missing",
               "lines.hi": "Hi there", "native.chat.intro_card": "Intro"},
        "zh": {"greet": "你好", "native.unavailable": "暂不可用"},
        "ja": {"greet": "こんにちは"}
    })");
    return table;
}

TEST(NativeCopyTable, TextFallsBackToEnglishThenNoticeThenFixedText)
{
    struct Case {
        const char* key;
        const char* locale;
        QString expected;
        bool contains;
    };
    const Case cases[] = {
        {"greet", "ja", QStringLiteral("こんにちは"), true},
        {"count", "ko", QStringLiteral("{n} of {total}"), true},      // only in English
        {"absent", "zh", QStringLiteral("暂不可用"), false},          // the language's own notice
        {"absent", "ja", QStringLiteral("Please try again."), false}, // not the English notice
        {"greet", "de", QStringLiteral("Hello"), true},               // a language the table lacks
        {"absent", "de", QStringLiteral("Please try again."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.locale);
        EXPECT_EQ(sampleTable().text(QString::fromUtf8(c.key), QString::fromUtf8(c.locale)), c.expected);
        EXPECT_EQ(sampleTable().contains(QString::fromUtf8(c.key), QString::fromUtf8(c.locale)), c.contains);
    }
}

TEST(NativeCopyTable, MalformedOrCollidingFragmentsEmptyTheWholeTable)
{
    const QByteArray good = R"({"en": {"a": "A"}})";
    const QList<QMap<QString, QByteArray>> broken = {
        {{"one.json", good}, {"two.json", R"({"en": {"b": 2}})"}},          // a number
        {{"one.json", good}, {"two.json", R"({"en": {"b": {"c": "x"}}})"}}, // a nested object
        {{"one.json", good}, {"two.json", R"({"en": "b"})"}},               // a language that is text
        {{"one.json", good}, {"two.json", R"(["en"])"}},
        {{"one.json", good}, {"two.json", "{not json"}},
        {{"one.json", good}, {"two.json", ""}},
        {{"one.json", good}, {"two.json", R"({"en": {"a": "again"}})"}}, // the same key twice
    };
    for (const auto& fragments : broken) {
        const NativeCopyTable table = NativeCopyTable::fromFragments(fragments);
        EXPECT_TRUE(table.isEmpty());
        EXPECT_EQ(table.text("a", "en"), "Please try again.");
        EXPECT_FALSE(table.contains("a", "en"));
    }
    const NativeCopyTable merged =
        NativeCopyTable::fromFragments({{"one.json", good}, {"two.json", R"({"en": {"b": "B"}, "fr": {"a": "Un"}})"}});
    EXPECT_EQ(merged.text("b", "en"), "B");
    EXPECT_EQ(merged.text("a", "fr"), "Un");
}

TEST(NativeCopyTable, FormatFillsKnownPlaceholdersOnce)
{
    EXPECT_EQ(sampleTable().format("count", {{"n", "3"}}, "en"), "3 of {total}");
    EXPECT_EQ(sampleTable().format("count", {{"n", "3"}, {"total", "5"}}, "fr"), "3 of 5");
    // A value holding a placeholder is not expanded again, whatever the order of the entries.
    EXPECT_EQ(sampleTable().format("count", {{"n", "{total}"}, {"total", "{n}"}}, "en"), "{total} of {n}");
    // A missing key gives its fallback text, filled.
    EXPECT_EQ(sampleTable().format("absent", {{"n", "3"}}, "zh"), "暂不可用");
    EXPECT_EQ(fillPlaceholders("{{n}} {n}{n} {N}", {{"n", "1"}}), "{1} 11 {N}");
}

TEST(NativeCopy, ResolvePicksTheFirstSupportedPrimarySubtag)
{
    EXPECT_EQ(NativeCopy::resolve({"zh-Hans-CN"}), "zh");
    EXPECT_EQ(NativeCopy::resolve({"FR_ca"}), "fr");
    EXPECT_EQ(NativeCopy::resolve({"de-DE", "ja-JP"}), "ja");
    EXPECT_EQ(NativeCopy::resolve({"pt-BR"}), "en");
    EXPECT_EQ(NativeCopy::resolve({}), "en");
    EXPECT_EQ(NativeCopy::resolve({"--ko"}), "ko"); // empty pieces are dropped
    EXPECT_EQ(NativeCopy::resolve({"", "_"}), "en");
}

class NativeCopyLanguage : public test::TemporaryHome {};

TEST_F(NativeCopyLanguage, SettingIsHonouredOnlyWhenExactlyASupportedCode)
{
    const QString system = NativeCopy::resolve(QLocale::system().uiLanguages());
    EXPECT_EQ(NativeCopy::locale(), system);
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setString("palvine.native.language", "ja");
    EXPECT_EQ(NativeCopy::locale(), "ja");
    for (const char* ignored : {"JA", "ja-JP", " ja", "", "de"}) {
        defaults.setString("palvine.native.language", ignored);
        EXPECT_EQ(NativeCopy::locale(), system) << ignored;
    }
    defaults.setInteger("palvine.native.language", 1);
    EXPECT_EQ(NativeCopy::locale(), system);
}

TEST(NativeCopy, CompiledTableLoadsAndHasEveryLanguagesNotice)
{
    for (const QString& language : NativeCopy::supportedLanguages()) {
        EXPECT_TRUE(NativeCopy::contains("native.unavailable", language)) << language.toStdString();
        EXPECT_NE(NativeCopy::text("native.unavailable", language), "Please try again.");
    }
    EXPECT_EQ(NativeCopy::text("no.such.key.anywhere", "zh"), NativeCopy::text("native.unavailable", "zh"));
    EXPECT_FALSE(NativeCopy::format("shell.request_failed", {{"status", "404"}}, "en").contains("{status}"));
}

TEST(NativeChatKey, KeyShape)
{
    for (const char* shaped : {"lines.greeting_2", "native.chat.intro_card", "a._b", "lines.Greeting"})
        EXPECT_TRUE(NativeChatKey::isKeyShaped(QString::fromUtf8(shaped))) << shaped;
    for (const char* prose : {"Lines.x", "lines", "lines..x", "lines.x.", "lines.2x", "lines.x-y", "I see you.",
                              "see you.soon", "lines.café", "", ".lines", "_lines.x"})
        EXPECT_FALSE(NativeChatKey::isKeyShaped(QString::fromUtf8(prose))) << prose;
}

TEST(NativeChatKey, ShowsKnownLinesAndHidesOtherKeys)
{
    const auto text = [](const char* content) {
        return NativeChatKey::text(QString::fromUtf8(content), "zh", sampleTable());
    };
    EXPECT_EQ(text("  lines.hi\n"), "Hi there");
    EXPECT_EQ(text("lines.absent"), "");
    EXPECT_EQ(text("intro.card"), "Intro");
    EXPECT_EQ(text("native.chat.other"), "");
    EXPECT_EQ(text("greet.x"), "");
    EXPECT_EQ(text(" Two sentences. Of prose. "), " Two sentences. Of prose. ");
    EXPECT_EQ(text("see you.soon"), "see you.soon");
}

} // namespace

} // namespace palvine
