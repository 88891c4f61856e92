#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Wardrobe/NativeVoiceDiagnostics.h"
#include "PalvineModels/Wardrobe/NativeWardrobeRules.h"
#include "PalvineModels/Wardrobe/NativeWelcomeVoice.h"
#include "Platform/Async/CancellationError.h"

#include <gtest/gtest.h>

using namespace palvine;

TEST(NativeWardrobeRules, LimitsTextsToWholeCharacters)
{
    const QString thirty = "abcdefghijklmnopqrstuvwxyzABCD";
    EXPECT_EQ(NativeWardrobeRules::limited(thirty, NativeWardrobeRules::labelMax), thirty.left(24));
    const QString emoji = QString(23, u'a') + QString::fromUtf8("😀") + "b";
    EXPECT_EQ(NativeWardrobeRules::limited(emoji, 24), QString(23, u'a'));
    EXPECT_EQ(NativeWardrobeRules::limited(emoji, 25), QString(23, u'a') + QString::fromUtf8("😀"));
    EXPECT_EQ(NativeWardrobeRules::limited("", 24), "");
    EXPECT_EQ(NativeWardrobeRules::limited("abc", 0), "");
    EXPECT_EQ(NativeWardrobeRules::limited("abc", -5), "");
    EXPECT_EQ(NativeWardrobeRules::limited("abc", 200), "abc");
}

TEST(NativeWardrobeRules, KeysFailuresAndSeenLooks)
{
    const std::pair<const char*, const char*> cases[] = {
        {"refused", "native.wardrobeFailureRefused"},
        {"not_filmable", "native.wardrobeFailureOutfit"},
        {"keyframe_edit_failed", "native.wardrobeFailureOutfit"},
        {"Refused", "native.wardrobeFailureLater"},
        {"", "native.wardrobeFailureLater"},
    };
    for (const auto& [reason, key] : cases)
        EXPECT_EQ(NativeWardrobeRules::failureKey(reason), key);
    EXPECT_EQ(NativeWardrobeRules::seenKey("a1", "beach"), "a1@beach");
    EXPECT_EQ(NativeWardrobeRules::seenKey("", ""), "@");
}

TEST(NativeWelcomeVoice, DecodesTheWireForm)
{
    const auto voice = coding::decode<NativeWelcomeVoice>(QByteArray(R"({"url":"https://x/v.mp3"})"), coding::wire);
    EXPECT_EQ(voice.url, "https://x/v.mp3");
    EXPECT_FALSE(voice.durationMs);
    EXPECT_EQ(
        coding::decode<NativeWelcomeVoice>(QByteArray(R"({"url":"u","duration_ms":1200})"), coding::wire).durationMs,
        1200);
    EXPECT_THROW(coding::decode<NativeWelcomeVoice>(QByteArray(R"({"duration_ms":1})"), coding::wire), DecodingError);
}

TEST(NativeVoiceDiagnostics, DerivesOneFieldPerError)
{
    using Fields = QMap<QString, double>;
    EXPECT_EQ(NativeVoiceDiagnostics::fields(std::make_exception_ptr(PalvineError::credentialStore(-25300))),
              (Fields{{"credential_code", -25300}}));
    EXPECT_EQ(NativeVoiceDiagnostics::fields(std::make_exception_ptr(PalvineError::server(503, "{}"))),
              (Fields{{"http_status", 503}}));
    EXPECT_EQ(NativeVoiceDiagnostics::fields(std::make_exception_ptr(CancellationError())), (Fields{{"cancelled", 1}}));
    EXPECT_EQ(NativeVoiceDiagnostics::fields(std::make_exception_ptr(PalvineError::unauthenticated())),
              (Fields{{"other", 1}}));
    NativeVoiceDiagnostics::failure("wire_failed", std::make_exception_ptr(PalvineError::server(500, "")));
}
