#include "Platform/BundleInfo.h"

#include <gtest/gtest.h>

using palvine::BundleInfo;

TEST(BundleInfo, CompiledKeysAreTextAndTheEnvironmentOverridesThem)
{
    for (const char* key : {"CFBundleIdentifier", "CFBundleVersion", "CFBundleShortVersionString", "PalvineEnvironment",
                            "PalvineAppGroup"})
        EXPECT_TRUE(BundleInfo::string(QString::fromLatin1(key)).has_value()) << key;
    // The switches are the texts callers compare with, never JSON booleans.
    for (const char* key : {"PalvinePersonalTeam", "PalvineAppleSignIn"}) {
        const auto value = BundleInfo::string(QString::fromLatin1(key));
        ASSERT_TRUE(value.has_value()) << key;
        EXPECT_TRUE(*value == u"YES" || *value == u"NO") << key;
    }

    const std::optional<QString> original = BundleInfo::string(QStringLiteral("CFBundleIdentifier"));
    qputenv("CFBundleIdentifier", "dev.override");
    EXPECT_EQ(BundleInfo::string(QStringLiteral("CFBundleIdentifier")), QStringLiteral("dev.override"));
    qunsetenv("CFBundleIdentifier");
    EXPECT_EQ(BundleInfo::string(QStringLiteral("CFBundleIdentifier")), original);
}

TEST(BundleInfo, MissingIsToldApartFromEmptyText)
{
    EXPECT_EQ(BundleInfo::value(QStringLiteral("PalvineNotAKey")), std::nullopt);
    qputenv("PalvineNotAKey", "");
    EXPECT_EQ(BundleInfo::value(QStringLiteral("PalvineNotAKey")), QJsonValue(QString()));
    EXPECT_EQ(BundleInfo::string(QStringLiteral("PalvineNotAKey")), QString());
    qunsetenv("PalvineNotAKey");
}

// Tests run a development build: overrides are on there, and the service address is read through the
// one https check whatever its source.
TEST(BundleInfo, TheServiceAddressIsReadOnlyWhenItIsHttps)
{
    ASSERT_TRUE(BundleInfo::developmentOverrides());
    const std::pair<const char*, bool> cases[] = {
        {"https://api.example.net/", true}, {"https://api.example.net:8443/v1", true},
        {"http://api.example.net/", false}, {"HTTPS://api.example.net/", true}, // schemes are lower-cased
        {"https:///path-only", false},      {"api.example.net", false},
        {"ftp://api.example.net/", false},  {"", false},
    };
    for (const auto& [text, accepted] : cases) {
        qputenv("PalvineAPIBaseURL", text);
        EXPECT_EQ(BundleInfo::string(QStringLiteral("PalvineAPIBaseURL")).has_value(), accepted) << text;
        EXPECT_EQ(BundleInfo::isHttpsAddress(QString::fromLatin1(text)), accepted) << text;
    }
    qunsetenv("PalvineAPIBaseURL");
}
