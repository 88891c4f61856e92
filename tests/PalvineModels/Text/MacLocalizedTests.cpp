#include "PalvineModels/Text/MacLocalized.h"
#include "PalvineModels/Text/NativeCopyTable.h"

#include "Platform/UserDefaults.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

// The app's own table ships "en" and "ja"; the shared table "en" and "ja".
const NativeCopyTable& appTable()
{
    static const NativeCopyTable table = NativeCopyTable::fromJSON(R"({
        "en": {"mac.a": "App A", "mac.self": "mac.self"},
        "ja": {"mac.a": "アプリA", "mac.jaOnly": "日本語だけ"}
    })");
    return table;
}

const NativeCopyTable& copyTable()
{
    static const NativeCopyTable table = NativeCopyTable::fromJSON(R"({
        "en": {"mac.a": "Copy A", "mac.copyOnly": "Copy only", "mac.self": "Copy self"},
        "ja": {"mac.a": "コピーA"}
    })");
    return table;
}

struct LookupCase {
    const char* key;
    const char* locale;
    const char* expected;
};

TEST(MacLocalized, AppTableThenSharedTableThenTheKey)
{
    const LookupCase cases[] = {
        {"mac.a", "ja", "アプリA"},           // the app's own language table wins over the shared one
        {"mac.a", "fr", "App A"},             // no app table for the language: the development language's
        {"mac.copyOnly", "fr", "Copy only"},  // unknown to the app: the shared table's English
        {"mac.jaOnly", "en", "mac.jaOnly"},   // the app's other languages are never consulted
        {"mac.nowhere", "ja", "mac.nowhere"}, // unknown everywhere: the key itself
        {"mac.self", "en", "Copy self"},      // a text spelled like its key counts as missing
    };
    for (const LookupCase& c : cases)
        EXPECT_EQ(macLocalized(c.key, c.locale, appTable(), copyTable()), QString::fromUtf8(c.expected))
            << c.key << " in " << c.locale;
}

class MacLocalizedLanguage : public test::TemporaryHome {};

TEST_F(MacLocalizedLanguage, FollowsTheSavedLanguageOnTheNextCall)
{
    UserDefaults::standard().setString("palvine.native.language", "en");
    const QString english = macLocalized("mac.rooms.explore");
    UserDefaults::standard().setString("palvine.native.language", "fr");
    const QString french = macLocalized("mac.rooms.explore");
    EXPECT_NE(english, "mac.rooms.explore");
    EXPECT_NE(french, english);
    EXPECT_EQ(macFormat("mac.rooms.movedOn", {{"date", "5 mars"}}), "Emménagé le 5 mars");
    EXPECT_EQ(macLocalized("mac.menu.file"), "File") << "the shared table's English answers app keys it knows";
}

} // namespace

} // namespace palvine
