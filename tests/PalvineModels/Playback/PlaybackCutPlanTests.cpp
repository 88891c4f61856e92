#include "PalvineModels/Playback/PlaybackCutPlan.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

ClientClip clip(std::optional<QString> interrupt, std::optional<QList<qint64>> cutPoints,
                std::optional<QList<qint64>> repPoints)
{
    ClientClip result;
    result.kind = QStringLiteral("idle");
    result.status = QStringLiteral("ready");
    result.interrupt = std::move(interrupt);
    result.cutPoints = std::move(cutPoints);
    result.repPoints = std::move(repPoints);
    return result;
}

} // namespace

TEST(PlaybackCutSource, BuiltFromAClip)
{
    struct Case {
        const char* name;
        ClientClip clip;
        QString interrupt;
        QList<double> points;
    };
    const Case cases[] = {
        {"no rule", clip(std::nullopt, QList<qint64>{3000, 1000}, QList<qint64>{2000}), "play_through", {1000, 3000}},
        {"cut points only from repetitions",
         clip(QStringLiteral("cut_points"), std::nullopt, QList<qint64>{2000, 500}),
         "cut_points",
         {500, 2000}},
        {"duplicates stay",
         clip(QStringLiteral("cut_points"), QList<qint64>{1000}, QList<qint64>{1000}),
         "cut_points",
         {1000, 1000}},
        {"now ignores repetitions",
         clip(QStringLiteral("now"), QList<qint64>{9000, 100}, QList<qint64>{50}),
         "now",
         {100, 9000}},
        {"rule is case-sensitive",
         clip(QStringLiteral("Cut_Points"), std::nullopt, QList<qint64>{50}),
         "Cut_Points",
         {}},
        {"points past the end stay",
         clip(QStringLiteral("cut_points"), QList<qint64>{99000}, std::nullopt),
         "cut_points",
         {99000}},
    };
    for (const Case& c : cases) {
        const auto source = PlaybackCutSource::fromClip(c.clip, 4000, 1500, false);
        EXPECT_EQ(source.interrupt, c.interrupt) << c.name;
        EXPECT_EQ(source.cutPoints, c.points) << c.name;
        EXPECT_EQ(source.durationMs, 4000);
        EXPECT_EQ(source.playedMs, 1500);
        EXPECT_FALSE(source.ended);
    }
}

TEST(PlaybackCutSource, Encoding)
{
    const auto bare = PlaybackCutSource::fromClip(clip(std::nullopt, std::nullopt, std::nullopt), 4000, 0, true);
    EXPECT_EQ(coding::encodeToBytes(bare),
              QByteArray(R"({"cutPoints":[],"durationMs":4000,"ended":true,"interrupt":"play_through","playedMs":0})"));

    ClientClip full = clip(QStringLiteral("cut_points"), QList<qint64>{1200, 2400}, std::nullopt);
    full.maxWaitMs = 800;
    full.motion = 0.25;
    const auto source = PlaybackCutSource::fromClip(full, 4000, 1500.5, false);
    const JSONValue encoded = coding::encode(source);
    EXPECT_EQ(encoded["maxWaitMs"], JSONValue(800));
    EXPECT_EQ(encoded["motion"], JSONValue(0.25));
    EXPECT_EQ(coding::decode<PlaybackCutSource>(encoded), source);

    // An integer is accepted for a floating-point field; a missing required key fails.
    EXPECT_EQ(coding::decode<PlaybackCutSource>(
                  QByteArray(R"({"durationMs":10,"ended":false,"interrupt":"now","playedMs":3,"extra":1})"))
                  .durationMs,
              10);
    EXPECT_THROW(coding::decode<PlaybackCutSource>(QByteArray(R"({"durationMs":10,"ended":false,"playedMs":3})")),
                 DecodingError);
}

TEST(PlaybackCutPlan, RequestText)
{
    const auto source = PlaybackCutSource::fromClip(
        clip(QStringLiteral("cut_points"), QList<qint64>{1200, 2400}, std::nullopt), 4000, 1500, false);
    EXPECT_EQ(PlaybackCutPlan::requestText(source, 1),
              QByteArray(R"({"priority":1,"source":{"cutPoints":[1200,2400],"durationMs":4000,"ended":false,)"
                         R"("interrupt":"cut_points","playedMs":1500}})"));
    const std::pair<qint64, double> priorities[] = {{5, 2}, {2, 2}, {1, 1}, {0, 0}, {-1, 0}};
    for (const auto& [given, sent] : priorities) {
        const JSONValue request = JSONValue::decode(PlaybackCutPlan::requestText(std::nullopt, given));
        EXPECT_EQ(request, JSONValue(JSONValue::Object{{QStringLiteral("priority"), JSONValue(sent)}})) << given;
    }
}

TEST(PlaybackCutPlan, Answers)
{
    EXPECT_EQ(PlaybackCutPlan::fromAnswer(R"({"action":"wait","waitMs":900,"queued":true})"),
              (PlaybackCutPlan{QStringLiteral("wait"), std::nullopt, 900.0, true}));
    EXPECT_EQ(PlaybackCutPlan::fromAnswer(R"({"action":"later","reason":"mid-move","other":[]})"),
              (PlaybackCutPlan{QStringLiteral("later"), QStringLiteral("mid-move"), std::nullopt, std::nullopt}));
    EXPECT_EQ(PlaybackCutPlan::fromAnswer(R"({"action":"wait","waitMs":-300})").waitMs, -300);
    for (const char* broken : {R"({"waitMs":5})", R"({"action":3})", "not json", R"({"action":"wait","waitMs":"x"})"})
        EXPECT_THROW(PlaybackCutPlan::fromAnswer(broken), DecodingError) << broken;
}

} // namespace palvine
