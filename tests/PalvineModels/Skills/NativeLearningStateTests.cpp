#include "PalvineModels/Skills/NativeLearningState.h"

#include <gtest/gtest.h>

namespace palvine {

TEST(NativeLearningState, PhaseOfAScene)
{
    struct Case {
        const char* state;
        const char* scene;
        bool enabled;
        const char* phase; // null: nothing
    };
    const Case cases[] = {
        {R"({"catalog": [{"scene": "s1", "status": "running"}]})", "s1", false, nullptr},
        {R"({"catalog": [{"scene": "s1", "status": "running"}]})", "s1", true, "learning"},
        {R"([{"scene": "s1", "status": "running"}])", "s1", true, nullptr},
        {R"("running")", "s1", true, nullptr},
        {"null", "", true, nullptr},
        {R"({"catalog": [{"scene": "s2", "status": "running"}]})", "s1", true, nullptr},
        {R"({"learned": [{"scene": "s1", "status": "ready"}]})", "s1", true, nullptr},
        {R"({"catalog": [{"scene": "s1", "status": "scheduled"}], "builtin": [{"scene": "s1", "reshoot": "filming"}]})",
         "s1", true, "learning"},
        {R"({"learned": [{"scene": "s1", "reshoot_check": "running"}]})", "s1", true, "learning"},
        {R"({"builtin": [{"scene": "s1", "status": "scheduled"}]})", "s1", true, "waiting"},
        {R"({"catalog": {"scene": "s1", "status": "running"}})", "s1", true, nullptr},
        {R"({"catalog": [{"scene": "s1", "status": 1}]})", "s1", true, nullptr},
        {R"({"catalog": [{"scene": 5, "status": "running"}]})", "", true, "learning"},
        {R"({"catalog": ["x", {"scene": "", "status": "scheduled"}]})", "", true, "waiting"},
    };
    for (const Case& c : cases) {
        const JSONValue state = JSONValue::decode(QByteArray(c.state));
        const auto phase = NativeLearningState::phase(state, QString::fromLatin1(c.scene), c.enabled);
        EXPECT_EQ(phase, c.phase ? std::optional<QString>(QString::fromLatin1(c.phase)) : std::nullopt) << c.state;
        EXPECT_EQ(NativeLearningState::visible(state, QString::fromLatin1(c.scene), c.enabled), phase.has_value());
    }
}

} // namespace palvine
