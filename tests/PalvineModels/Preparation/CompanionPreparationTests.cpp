#include "PalvineModels/Preparation/CompanionPreparation.h"

#include <gtest/gtest.h>

namespace palvine {

namespace {

CompanionPreparation report(const char* json)
{
    return coding::decode<CompanionPreparation>(QByteArray(json), coding::wire);
}

} // namespace

TEST(CompanionPreparation, DecodesTheServiceReport)
{
    const auto p = report(R"({"ready": false, "status": "running", "stage": "moves",
        "last_updated_at": "2026-03-01T10:15:30.250Z", "remaining_min": 4.5, "elapsed_min": 3,
        "facts": {"look": true, "room": true, "moves": false, "sound": false, "finish": false, "completed": 2, "total": 5},
        "eta": {"p50_min": 6, "p80_min": 9.5, "source": "measured", "samples": 12},
        "stopped": [{"scene_id": "kitchen", "fix": "retry"}], "unknown": 1})");
    EXPECT_EQ(p.stage, "moves");
    EXPECT_EQ(p.eta->p80Min, 9.5);
    EXPECT_EQ(p.stopped->at(0).sceneId, "kitchen");
    EXPECT_EQ(p.percent(), 40);
    EXPECT_TRUE(p.measuredEstimate());
    EXPECT_TRUE(p.facts->completedStep("room"));
    EXPECT_FALSE(p.facts->completedStep("Room"));
    EXPECT_FALSE(p.facts->completedStep("music"));

    EXPECT_THROW(report(R"({"ready": false})"), DecodingError);
    EXPECT_THROW(report(R"({"ready": false, "status": "running",
        "facts": {"look": true, "room": true, "moves": false, "sound": false, "finish": false, "completed": 2}})"),
                 DecodingError);
    EXPECT_EQ(coding::fromWireString<PreparationRepair>("restart"), PreparationRepair::restart);
    EXPECT_FALSE(coding::fromWireString<PreparationRepair>("Retry"));
}

TEST(CompanionPreparation, FailureAndRepairs)
{
    using R = PreparationRepair;
    struct Case {
        const char* json;
        bool failed;
        QList<R> repairs;
    };
    const Case cases[] = {
        {R"({"ready": true, "status": "failed", "can_retry": true})", false, {}},
        {R"({"ready": false, "status": "Failed", "can_retry": true})", false, {}},
        {R"({"ready": false, "status": "suspended", "can_retry": true})", true, {R::retry}},
        {R"({"ready": false, "status": "failed", "can_retry": true, "handed_back": true})", true, {}},
        {R"({"ready": false, "status": "failed", "can_retry": true, "error": "look_ref_used"})", true, {}},
        {R"({"ready": false, "status": "failed", "can_retry": true,
             "stopped": [{"scene_id": "a", "fix": "restart"}]})",
         true,
         {R::retry}},
        {R"({"ready": false, "status": "failed", "stopped": [{"scene_id": "a", "fix": "restart"},
             {"scene_id": "b", "fix": "retry"}, {"scene_id": "c", "fix": "retry"}, {"scene_id": "d"}]})",
         true,
         {R::retry, R::restart}},
        {R"({"ready": false, "status": "failed", "stopped": [{"scene_id": "a", "fix": "rebuild"}]})", true, {}},
        {R"({"ready": false, "status": "failed", "can_retry": false})", true, {}},
        {R"({"ready": false, "status": "failed", "can_retry": false, "stopped": []})", true, {}},
    };
    for (const Case& c : cases) {
        const auto p = report(c.json);
        EXPECT_EQ(p.failed(), c.failed) << c.json;
        EXPECT_EQ(p.repairs(), c.repairs) << c.json;
    }
}

TEST(CompanionPreparation, PercentNeverReachesAHundredBeforeReady)
{
    struct Case {
        qint64 completed;
        qint64 total;
        std::optional<int> percent;
    };
    const Case cases[] = {{2, 5, 40},
                          {5, 5, 99},
                          {1, 3, 33},
                          {0, 0, std::nullopt},
                          {-1, 4, 0},
                          {9, 4, 99},
                          {3, -2, std::nullopt},
                          {std::numeric_limits<qint64>::max(), 1, 99}};
    for (const Case& c : cases) {
        CompanionPreparation p;
        p.status = "running";
        p.facts = CompanionPreparation::Facts{};
        p.facts->completed = c.completed;
        p.facts->total = c.total;
        EXPECT_EQ(p.percent(), c.percent) << c.completed << "/" << c.total;
    }
    CompanionPreparation ready;
    ready.ready = true;
    EXPECT_EQ(ready.percent(), 100);
    ready.ready = false;
    EXPECT_FALSE(ready.percent());
}

TEST(CompanionPreparation, MeasuredEstimateNeedsTenSamplesAndAHealthyRun)
{
    struct Case {
        const char* source;
        qint64 samples;
        bool slow;
        bool ready;
        const char* status;
        bool measured;
    };
    const Case cases[] = {
        {"measured", 10, false, false, "running", true}, {"measured", 9, false, false, "running", false},
        {"measured", 10, true, false, "running", false}, {"measured", 10, false, true, "running", false},
        {"measured", 10, false, false, "failed", false}, {"model", 50, false, false, "running", false},
    };
    for (const Case& c : cases) {
        CompanionPreparation p;
        p.status = c.status;
        p.ready = c.ready;
        p.slow = c.slow;
        p.eta = CompanionPreparation::Estimate{5, 8, QString::fromLatin1(c.source), c.samples};
        EXPECT_EQ(p.measuredEstimate().has_value(), c.measured) << c.source << c.samples << c.status;
    }
}

TEST(CompanionPreparation, UpdatedAtDateReadsInternetDateTimes)
{
    const std::pair<const char*, bool> cases[] = {
        {"2026-03-01T10:15:30.250Z", true}, {"2026-03-01T10:15:30Z", true}, {"2026-03-01 10:15", false}};
    for (const auto& [text, parses] : cases) {
        CompanionPreparation p;
        p.lastUpdatedAt = QString::fromLatin1(text);
        EXPECT_EQ(p.updatedAtDate().has_value(), parses) << text;
    }
    EXPECT_EQ(report(R"({"ready": false, "status": "x", "last_updated_at": "2026-03-01T10:15:30.250Z"})")
                      .updatedAtDate()
                      ->toMSecsSinceEpoch() %
                  1000,
              250);
}

} // namespace palvine
