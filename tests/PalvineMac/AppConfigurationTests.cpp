#include "PalvineMac/Shell/AppConfiguration.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

struct AddressCase {
    const char* text;
    const char* accepted; // the accepted address's text; nullptr when refused
};

const AddressCase addressCases[] = {
    {"https://api.palvine.app", "https://api.palvine.app"},
    {"https://api.palvine.app/", "https://api.palvine.app/"},
    {"https://api.palvine.app:8443/service/", "https://api.palvine.app:8443/service/"},
    {"https://api.palvine.app:8443/service", "https://api.palvine.app:8443/service"},
    {"https://127.0.0.2:4000/", "https://127.0.0.2:4000/"},
    {"https://invalid/", "https://invalid/"},
    {"http://api.palvine.app/", nullptr},
    {"HTTPS://api.palvine.app/", nullptr}, // the scheme is compared as written
    {"Https://api.palvine.app/", nullptr},
    {"ftp://api.palvine.app/", nullptr},
    {"https://localhost/", nullptr},
    {"https://LocalHost:8443/", nullptr},
    {"https://127.0.0.1/", nullptr},
    {"https://[::1]:8443/", nullptr},
    {"https://[::2]:8443/", "https://[::2]:8443/"},
    {"https://service.example/", nullptr},
    {"https://service.INVALID/", nullptr},
    {"https://ada@api.palvine.app/", nullptr},
    {"https://ada:secret@api.palvine.app/", nullptr},
    {"https://@api.palvine.app/", nullptr},
    {"https://api.palvine.app/?region=eu", nullptr},
    {"https://api.palvine.app/?", nullptr},
    {"https://api.palvine.app/#top", nullptr},
    {"https://api.palvine.app/#", nullptr},
    {"api.palvine.app", nullptr},
    {"https:api.palvine.app", nullptr},
    {"https:///path", nullptr},
    {"", nullptr},
    {" https://api.palvine.app/", nullptr}, // not trimmed
    {"https://api.palvine.app:port/", nullptr},
};

} // namespace

TEST(AppConfiguration, ValidatesTheAddressAsWritten)
{
    for (const AddressCase& entry : addressCases) {
        const QString text = QString::fromUtf8(entry.text);
        SCOPED_TRACE(entry.text);
        if (entry.accepted) {
            EXPECT_EQ(AppConfiguration::validatedBaseURL(text).toString(), QString::fromUtf8(entry.accepted));
        } else {
            EXPECT_THROW(AppConfiguration::validatedBaseURL(text), ConfigurationError);
        }
    }
}

TEST(AppConfiguration, RefusedOrMissingAddressGivesThePlaceholderAndTheMessage)
{
    for (const std::optional<QString>& address : {std::optional<QString>(), std::optional<QString>("http://a.b/")}) {
        const AppConfiguration configuration = AppConfiguration::make(address, QStringLiteral("staging"));
        EXPECT_EQ(configuration.baseURL, AppConfiguration::placeholderURL);
        EXPECT_TRUE(configuration.baseURL.host().endsWith(QLatin1String(".invalid")));
        ASSERT_TRUE(configuration.validationError);
        EXPECT_FALSE(configuration.validationError->isEmpty());
        EXPECT_NE(*configuration.validationError, AppConfiguration::messageKey);
        EXPECT_EQ(configuration.environment, QStringLiteral("staging"));
    }
}

TEST(AppConfiguration, EnvironmentIsTakenAsTextOrUnconfigured)
{
    const QString address = QStringLiteral("https://api.palvine.app/");
    EXPECT_EQ(AppConfiguration::make(address, std::nullopt).environment, QStringLiteral("unconfigured"));
    EXPECT_EQ(AppConfiguration::make(address, QString()).environment, QString());
    const AppConfiguration accepted = AppConfiguration::make(address, QStringLiteral("production"));
    EXPECT_FALSE(accepted.validationError);
    EXPECT_EQ(accepted.baseURL, QUrl(address));
}

} // namespace palvine
