#include "PalvineModels/Goodbye/NativeGoodbyeState.h"
#include "PalvineModels/Meeting/NativeRareEnvelope.h"

#include <gtest/gtest.h>

using namespace palvine;
using Phase = NativeGoodbyeState::Phase;

TEST(NativeGoodbyeState, StartsTheRemovalOnlyOnce)
{
    NativeGoodbyeState state;
    state.complete(true);
    EXPECT_EQ(state.phase, Phase::confirming);
    EXPECT_TRUE(state.begin());
    EXPECT_FALSE(state.begin());
    EXPECT_EQ(state.phase, Phase::deleting);
    state.complete(false);
    EXPECT_EQ(state.phase, Phase::failed);
    state.complete(true);
    EXPECT_EQ(state.phase, Phase::failed);
    EXPECT_TRUE(state.begin());
    state.complete(true);
    EXPECT_EQ(state.phase, Phase::finished);
    EXPECT_FALSE(state.begin());
    state.complete(false);
    EXPECT_EQ(state.phase, Phase::finished);
}

TEST(NativeRareEnvelope, DecodesEnvelopesAndInvitations)
{
    const auto envelope = coding::decode<NativeRareEnvelope>(QByteArray(R"({"id":"e1","opened":false})"), coding::wire);
    EXPECT_EQ(envelope.id, "e1");
    EXPECT_FALSE(envelope.kind);
    for (const char* bad : {R"({"id":"e1"})", R"({"opened":true})", R"({"id":"e1","opened":"no"})",
                            R"({"id":"e1","opened":true,"kind":3})"})
        EXPECT_THROW(coding::decode<NativeRareEnvelope>(QByteArray(bad), coding::wire), DecodingError) << bad;

    const auto invitation =
        coding::decode<NativeRareInvitation>(QByteArray(R"({"zone":"head","kind":"gold","extra":1})"));
    EXPECT_EQ(invitation.zone, "head");
    EXPECT_EQ(invitation.kind, "gold");
    EXPECT_THROW(coding::decode<NativeRareInvitation>(QByteArray(R"({"zone":"head"})")), DecodingError);
}
