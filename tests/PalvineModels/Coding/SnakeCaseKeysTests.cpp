#include "PalvineModels/Coding/SnakeCaseKeys.h"

#include <gtest/gtest.h>

namespace palvine::coding {

TEST(SnakeCaseKeys, ConvertsNamesToWireKeys)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"id", "id"},
        {"contractVersion", "contract_version"},
        {"minClientBuild", "min_client_build"},
        {"myURLProperty", "my_url_property"},
        {"baseURL", "base_url"},
        {"URL", "u_rl"}, // the first character always starts a word
        {"seamL1", "seam_l1"},
        {"sourceSha256", "source_sha256"},
        {"say2Url", "say2_url"},
        {"idleExitWindows", "idle_exit_windows"},
        {"_private", "_private"},
        {"trailing_", "trailing_"},
        {"aB", "a_b"},
        {"already_snake", "already_snake"},
        {"ABTest", "a_b_test"},
    };
    for (const auto& [name, wire] : cases)
        EXPECT_EQ(toSnakeCase(QString::fromUtf8(name)), QString::fromUtf8(wire)) << name;
}

TEST(SnakeCaseKeys, ConvertsWireKeysToNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"id", "id"},
        {"contract_version", "contractVersion"},
        {"min_client_build", "minClientBuild"},
        {"my_url_property", "myUrlProperty"}, // acronyms come back capitalised, not in capitals
        {"seam_l1", "seamL1"},
        {"source_sha256", "sourceSha256"},
        {"say2_url", "say2Url"},
        {"camelCase", "camelCase"},  // no underscore: left as it is
        {"Upper_case", "upperCase"}, // the first word is lower-cased
        {"ALL_CAPS", "allCaps"},
        {"_leading", "_leading"},
        {"__two_words", "__twoWords"},
        {"trailing_words__", "trailingWords__"},
        {"double__underscore", "doubleUnderscore"},
        {"___", "___"},
        {"a_2nd", "a2nd"},
    };
    for (const auto& [wire, name] : cases)
        EXPECT_EQ(fromSnakeCase(QString::fromUtf8(wire)), QString::fromUtf8(name)) << wire;
}

} // namespace palvine::coding

namespace palvine::coding {

TEST(SnakeCaseKeys, MatchesWithoutConvertingExactlyAsConverting)
{
    const char* keys[] = {"",
                          "_",
                          "id",
                          "contract_version",
                          "Contract_Version",
                          "contract__version",
                          "_a_b_",
                          "__two_words__",
                          "camelCase",
                          "my_url_property",
                          "seam_l1",
                          "a_2nd",
                          "ALL_CAPS",
                          "x_ÿ_z"};
    const char* names[] = {"",
                           "_",
                           "id",
                           "contractVersion",
                           "contractversion",
                           "_aB_",
                           "__twoWords__",
                           "camelCase",
                           "myUrlProperty",
                           "myURLProperty",
                           "seamL1",
                           "a2nd",
                           "allCaps",
                           "xÿZ",
                           "xŸZ"};
    for (const char* key : keys) {
        for (const char* name : names) {
            const QString k = QString::fromUtf8(key), n = QString::fromUtf8(name);
            EXPECT_EQ(fromSnakeCaseEquals(k, n), fromSnakeCase(k) == n) << key << " / " << name;
        }
    }
}

} // namespace palvine::coding
