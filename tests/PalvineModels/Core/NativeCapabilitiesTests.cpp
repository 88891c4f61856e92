#include "PalvineModels/Core/NativeCapabilities.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

QByteArray capabilities(const QString& features, const QString& extra = QString())
{
    return QStringLiteral(R"({"contract_version": 4, "min_supported_contract": 2, "build_id": "svc-2026.03.1"%2,
                              "features": {%1}})")
        .arg(features, extra)
        .toUtf8();
}

const QString requiredFlags =
    QStringLiteral(R"("email_bearer": true, "revision": true, "private_media": false, "studio": true, "bond": false)");

} // namespace

TEST(NativeCapabilities, DecodesAWireAnswerWithOptionalFlagsInThreeStates)
{
    const auto caps = coding::decode<NativeCapabilities>(
        capabilities(requiredFlags + QStringLiteral(R"(, "push": false, "room_visits": true, "walk": null,
                                                       "custom_scenes": true, "updates_feed": false, "future_flag": 1)"),
                     QStringLiteral(R"(, "min_client_build": 120, "region": "eu")")),
        coding::wire);
    EXPECT_EQ(caps.contractVersion, 4);
    EXPECT_EQ(caps.minSupportedContract, 2);
    EXPECT_EQ(caps.buildId, QStringLiteral("svc-2026.03.1"));
    EXPECT_EQ(caps.minClientBuild, 120);
    EXPECT_TRUE(caps.features.emailBearer);
    EXPECT_FALSE(caps.features.privateMedia);
    EXPECT_EQ(caps.features.push, false);
    EXPECT_EQ(caps.features.roomVisits, true);
    EXPECT_EQ(caps.features.customScenes, true);
    EXPECT_EQ(caps.features.updatesFeed, false);
    EXPECT_EQ(caps.features.walk, std::nullopt);
    EXPECT_EQ(caps.features.agent, std::nullopt);
}

TEST(NativeCapabilities, OnlyTheRequiredFlagsEncodeBackToThoseFlags)
{
    const auto caps = coding::decode<NativeCapabilities>(
        capabilities(requiredFlags, QStringLiteral(R"(, "min_client_build": null)")), coding::wire);
    EXPECT_EQ(caps.minClientBuild, std::nullopt);
    const JSONValue encoded = coding::encode(caps, coding::wire);
    EXPECT_FALSE(encoded.object().contains(QStringLiteral("min_client_build")));
    EXPECT_EQ(encoded["features"].object().keys(),
              (QStringList{"bond", "email_bearer", "private_media", "revision", "studio"}));
    const auto again = coding::decode<NativeCapabilities>(encoded, coding::wire);
    EXPECT_EQ(again.features.push, std::nullopt);
    EXPECT_TRUE(again.features.studio);
}

TEST(NativeCapabilities, RefusesMalformedAnswersAsAWhole)
{
    const QByteArray cases[] = {
        capabilities(requiredFlags + QStringLiteral(R"(, "push": "true")")),
        capabilities(QStringLiteral(R"("email_bearer": "true", "revision": true, "private_media": false,
                                       "studio": true, "bond": false)")),
        capabilities(QStringLiteral(R"("email_bearer": true, "revision": true, "studio": true, "bond": false)")),
        capabilities(requiredFlags, QStringLiteral(R"(, "min_client_build": "120")")),
        capabilities(requiredFlags, QStringLiteral(R"(, "min_client_build": 120.5)")),
        QByteArray(R"({"contract_version": 4, "min_supported_contract": 2, "build_id": "b", "features": []})"),
        QByteArray(R"({"contract_version": 4, "min_supported_contract": 2, "build_id": "b"})"),
        QByteArray(R"({"contract_version": 4, "build_id": "b", "features": {}})"),
    };
    for (const QByteArray& json : cases)
        EXPECT_THROW(coding::decode<NativeCapabilities>(json, coding::wire), DecodingError) << json.constData();
}

} // namespace palvine
