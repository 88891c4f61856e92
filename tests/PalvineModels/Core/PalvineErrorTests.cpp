#include "PalvineModels/Core/NativeBuildCapabilities.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Core/TaviDecoder.h"
#include "PalvineModels/Text/NativeCopy.h"

#include "Platform/UserDefaults.h"
#include "tests/support/TemporaryHome.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace palvine {

namespace {

class PalvineErrorDescription : public test::TemporaryHome {
protected:
    void SetUp() override
    {
        TemporaryHome::SetUp();
        UserDefaults::standard().setString("palvine.native.language", "fr");
    }
};

TEST_F(PalvineErrorDescription, ServerShowsTheStatusButNeverTheBody)
{
    const QString description = PalvineError::server(404, "secret body").errorDescription();
    EXPECT_EQ(description, NativeCopy::format("shell.request_failed", {{"status", "404"}}, "fr"));
    EXPECT_TRUE(description.contains("404"));
    EXPECT_FALSE(description.contains("secret"));
    EXPECT_EQ(PalvineError::server(404, "other").errorDescription(), description);
}

// Every case is described in the interface language of the moment, never by its key, its trace or
// the generic fallback.
TEST_F(PalvineErrorDescription, EveryCaseIsDescribedInTheInterfaceLanguage)
{
    const PalvineError cases[] = {PalvineError::invalidResponse(),
                                  PalvineError::oversizedStream(),
                                  PalvineError::invalidPCM(),
                                  PalvineError::engine("secret trace"),
                                  PalvineError::updateRequired(),
                                  PalvineError::challengeRequired(QUrl("https://example.com/check")),
                                  PalvineError::credentialStore(-25300),
                                  PalvineError::unauthenticated(),
                                  PalvineError::server(500, "secret body")};
    QStringList french;
    for (const PalvineError& error : cases)
        french << error.errorDescription();
    UserDefaults::standard().setString("palvine.native.language", "en");
    for (qsizetype i = 0; i < french.size(); ++i) {
        const QString english = cases[i].errorDescription();
        SCOPED_TRACE(english.toStdString());
        EXPECT_FALSE(english.isEmpty());
        EXPECT_NE(french[i], english);
        EXPECT_FALSE(english.contains("secret"));
        EXPECT_FALSE(english.contains("shell.") || english.contains("native."));
        if (cases[i].kind() != PalvineError::Kind::server) {
            EXPECT_NE(english, NativeCopy::text("native.unavailable", "en"));
        }
    }
}

TEST(PalvineError, ExceptionPointersAreRecognised)
{
    const auto thrown = [](auto error) {
        try {
            throw error;
        } catch (...) {
            return std::current_exception();
        }
    };
    const std::exception_ptr server = thrown(PalvineError::server(500, "x"));
    EXPECT_TRUE(isPalvineError(server));
    EXPECT_TRUE(isPalvineError(server, PalvineError::Kind::server));
    EXPECT_FALSE(isPalvineError(server, PalvineError::Kind::engine));
    EXPECT_EQ(palvineError(server)->status(), 500);
    EXPECT_FALSE(isPalvineError(thrown(std::runtime_error("other"))));
    EXPECT_FALSE(isPalvineError(nullptr));
}

TEST(NativeBuildCapabilities, ReadsOnlyTheExactTexts)
{
    struct Case {
        std::optional<QJsonValue> personalTeam, appleSignIn, googleClientID;
        bool expectedPersonalTeam, expectedEntitled;
        std::optional<QString> expectedClientID;
    };
    const Case cases[] = {
        {QJsonValue("YES"), QJsonValue("NO"), QJsonValue("id.apps"), true, false, QString("id.apps")},
        {QJsonValue("yes"), QJsonValue("no"), QJsonValue(""), false, true, std::nullopt},
        {QJsonValue(true), QJsonValue(false), QJsonValue(12), false, true, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt, false, true, std::nullopt},
        {QJsonValue("YES "), QJsonValue("NO"), QJsonValue(" id "), false, false, QString(" id ")},
    };
    for (const Case& c : cases) {
        const auto capabilities = NativeBuildCapabilities::reading([&](const QString& key) {
            if (key == "PalvinePersonalTeam")
                return c.personalTeam;
            if (key == "PalvineAppleSignIn")
                return c.appleSignIn;
            if (key == "PalvineGoogleClientID")
                return c.googleClientID;
            return std::optional<QJsonValue>();
        });
        EXPECT_EQ(capabilities.personalTeam(), c.expectedPersonalTeam);
        EXPECT_EQ(capabilities.appleSignInEntitled(), c.expectedEntitled);
        EXPECT_EQ(capabilities.googleClientID(), c.expectedClientID);
        EXPECT_EQ(capabilities.remoteNotifications(), !c.expectedPersonalTeam);
        EXPECT_EQ(capabilities.appleSignIn(), c.expectedEntitled && !c.expectedPersonalTeam);
    }
    EXPECT_FALSE(NativeBuildCapabilities(true, true, QString()).googleClientID());
    EXPECT_FALSE(NativeBuildCapabilities(true, true, QString()).appleSignIn());
}

TEST(NativeBuildCapabilities, CurrentReadsTheBundleInformation)
{
    qputenv("PalvinePersonalTeam", "YES");
    qputenv("PalvineGoogleClientID", "client-1");
    const NativeBuildCapabilities capabilities = NativeBuildCapabilities::current();
    qunsetenv("PalvinePersonalTeam");
    qunsetenv("PalvineGoogleClientID");
    EXPECT_TRUE(capabilities.personalTeam());
    EXPECT_FALSE(capabilities.remoteNotifications());
    EXPECT_EQ(capabilities.googleClientID(), QString("client-1"));
}

struct VersionGate {
    qint64 minClientBuild = 0;
    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("minClientBuild", &VersionGate::minClientBuild));
        return fields;
    }
};

TEST(TaviDecoder, ReadsSnakeCaseWireKeys)
{
    const auto gate = coding::decode<VersionGate>(QByteArray(R"({"min_client_build": 42})"), taviDecoder());
    EXPECT_EQ(gate.minClientBuild, 42);
}

} // namespace

} // namespace palvine
