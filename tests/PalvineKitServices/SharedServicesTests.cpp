#include "PalvineKit/Shared/KitResourceBundle.h"
#include "PalvineKit/Shared/LifeIntents.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace palvine {
namespace {

TEST(KitResourceBundleTest, FindsCompiledInFilesAndDegradesToNothing)
{
    EXPECT_EQ(KitResourceBundle::path(QStringLiteral("recommended"), QStringLiteral("json"), QStringLiteral("Radio")),
              QStringLiteral(":/PalvineKit/Radio/recommended.json"));
    const QStringList missing[] = {
        {QStringLiteral("mochi"), QStringLiteral("jpg"), QStringLiteral("MeetingCast")},
        {QStringLiteral("../Radio/recommended"), QStringLiteral("json"), QStringLiteral("Props")},
        {QStringLiteral("recommended"), QStringLiteral("json"), QStringLiteral("..")},
        {QString(), QStringLiteral("json"), QStringLiteral("Radio")},
    };
    for (const auto& parts : missing)
        EXPECT_EQ(KitResourceBundle::path(parts[0], parts[1], parts[2]), std::nullopt) << parts.join('/').toStdString();
}

TEST(LifeIntentsTest, FlagsBecomeRequestsAndMoodsAreExact)
{
    using Kind = LifeIntentRequest::Kind;
    struct Case {
        QStringList arguments;
        std::optional<LifeIntentRequest> expected;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("palvine"), QStringLiteral("--ask-companion")},
         LifeIntentRequest{Kind::askCompanion, std::nullopt, IntentMood::neutral}},
        {{QStringLiteral("--ask-companion=How was your day?")},
         LifeIntentRequest{Kind::askCompanion, QStringLiteral("How was your day?"), IntentMood::neutral}},
        {{QStringLiteral("--log-mood=veryLow")}, LifeIntentRequest{Kind::logMood, std::nullopt, IntentMood::veryLow}},
        {{QStringLiteral("--log-mood=Neutral")}, std::nullopt},
        {{QStringLiteral("--log-mood")}, std::nullopt},
        {{QStringLiteral("palvine")}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LifeIntents::fromArguments(c.arguments), c.expected) << c.arguments.join(' ').toStdString();

    EXPECT_EQ(LifeIntents::title(IntentMood::neutral), QStringLiteral("Okay"));
    EXPECT_EQ(LifeIntents::allMoods().size(), 5);
    for (const auto mood : LifeIntents::allMoods())
        EXPECT_EQ(LifeIntents::mood(LifeIntents::rawValue(mood)), mood);

    QList<LifeIntentRequest> queued;
    LifeIntents::perform(*LifeIntents::fromArguments({QStringLiteral("--log-mood=good")}),
                         [&](const LifeIntentRequest& request) { queued << request; });
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued[0].mood, IntentMood::good);
    // A full inbox refuses: the error reaches the caller.
    EXPECT_THROW(LifeIntents::perform(queued[0], [](const LifeIntentRequest&) { throw std::runtime_error("full"); }),
                 std::runtime_error);
}

} // namespace
} // namespace palvine
