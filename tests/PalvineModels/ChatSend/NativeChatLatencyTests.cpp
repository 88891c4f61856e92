#include "PalvineModels/ChatSend/NativeChatLatency.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

TEST(NativeChatLatency, BodyHasAllEightKeysWithNullForAbsentValues)
{
    NativeChatLatency cancelled;
    cancelled.path = NativeChatLatency::Path::spoken;
    cancelled.outcome = NativeChatLatency::Outcome::cancelled;
    const QByteArray cancelledBody = R"({"message_id": null, "path": "spoken", "platform": "macos",
        "app_version": null, "outcome": "cancelled", "first_visible_ms": null, "first_audio_ms": null,
        "complete_ms": null})";
    EXPECT_EQ(cancelled.body(), JSONValue::decode(cancelledBody));

    const NativeChatLatency ok{
        "m-1", NativeChatLatency::Path::nativeAgent, NativeChatLatency::Outcome::ok, 120, 480, 2300, "1.4 (212)"};
    const QByteArray okBody = R"json({"message_id": "m-1", "path": "native_agent", "platform": "macos",
        "app_version": "1.4 (212)", "outcome": "ok", "first_visible_ms": 120, "first_audio_ms": 480,
        "complete_ms": 2300})json";
    EXPECT_EQ(ok.body(), JSONValue::decode(okBody));
}

TEST(NativeChatLatency, CasesComeOnlyFromTheirExactTexts)
{
    EXPECT_EQ(coding::fromWireString<NativeChatLatency::Path>("native_agent"), NativeChatLatency::Path::nativeAgent);
    EXPECT_EQ(coding::fromWireString<NativeChatLatency::Path>("nativeAgent"), std::nullopt);
    EXPECT_EQ(coding::fromWireString<NativeChatLatency::Outcome>("cancelled"), NativeChatLatency::Outcome::cancelled);
    EXPECT_EQ(coding::fromWireString<NativeChatLatency::Outcome>("canceled"), std::nullopt);
}

TEST(NativeChatLatency, AppVersionNeedsBothVersionTexts)
{
    qputenv("CFBundleShortVersionString", "1.4");
    qputenv("CFBundleVersion", "212");
    EXPECT_EQ(NativeChatLatency::currentAppVersion(), QString("1.4 (212)"));
    qunsetenv("CFBundleShortVersionString");
    qunsetenv("CFBundleVersion");
}

} // namespace

} // namespace palvine
