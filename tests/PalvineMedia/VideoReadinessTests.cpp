#include "PalvineMedia/Readiness/NativePlaybackEligibility.h"
#include "PalvineMedia/Readiness/VideoReadiness.h"
#include "PalvineModels/Core/PalvineError.h"
#include "tests/PalvineMedia/MediaTestSupport.h"
#include "tests/support/ClipFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace palvine {
namespace {

using testing::ClipFixture;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

struct ProofOutcome {
    bool done = false;
    std::optional<VideoReadiness::Proof> proof;
    std::exception_ptr error;
};

std::shared_ptr<ProofOutcome> prove(const VideoReadiness& readiness, QUrl file)
{
    auto outcome = std::make_shared<ProofOutcome>();
    [](const VideoReadiness& checker, QUrl url, std::shared_ptr<ProofOutcome> out) -> QCoro::Task<void> {
        try {
            out->proof = co_await checker.proof(url);
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }(readiness, file, outcome);
    testing::pump([&] { return outcome->done; }, nullptr, 10000);
    return outcome;
}

TEST(VideoReadiness, ProvesDecodableFilesAndRefusesOthers)
{
    ClipFixture clips;
    const auto tall = clips.h264(s("tall"), s("blue"), 180, 320, 0.2);
    const VideoReadiness readiness;
    const auto good = prove(readiness, QUrl::fromLocalFile(tall.path));
    ASSERT_TRUE(good->proof);
    EXPECT_EQ(*good->proof, (VideoReadiness::Proof{180, 320}));

    // A proof that takes longer than its time-out refuses the file.
    const VideoReadiness impatient(std::chrono::milliseconds(0));
    EXPECT_TRUE(palvineError(prove(impatient, QUrl::fromLocalFile(tall.path))->error));

    const QString broken = clips.folder() + s("/broken.mp4");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("garbage that is no movie");
    file.close();
    for (const QUrl& url : {QUrl::fromLocalFile(broken), QUrl(s("https://cdn.example.com/idle.mp4")),
                            QUrl::fromLocalFile(clips.folder() + s("/missing.mp4"))}) {
        const auto refused = prove(readiness, url);
        ASSERT_TRUE(refused->done);
        EXPECT_TRUE(palvineError(refused->error)) << url.toString().toStdString();
    }
}

TEST(NativePlaybackEligibility, ClipRules)
{
    ClientClip base;
    base.kind = s("wave");
    base.status = s("ready");
    base.url = s("https://cdn.example.com/wave.mp4");
    base.posture = s("hub");
    base.interrupt = s("cut_points");
    EXPECT_TRUE(NativePlaybackEligibility::isEligible(base));

    struct Case {
        const char* name;
        std::function<void(ClientClip&)> change;
    };
    const QList<Case> refused{
        {"anchor kind", [](ClientClip& c) { c.kind = s("anchor_left"); }},
        {"never native", [](ClientClip& c) { c.kind = s("sit_back"); }},
        {"not ready", [](ClientClip& c) { c.status = s("pending"); }},
        {"no url", [](ClientClip& c) { c.url.reset(); }},
        {"other posture", [](ClientClip& c) { c.posture = s("floor"); }},
        {"transition", [](ClientClip& c) { c.transition = s("walk"); }},
        {"reach of zero", [](ClientClip& c) { c.reachMs = 0; }},
        {"unknown interrupt", [](ClientClip& c) { c.interrupt = s("whenever"); }},
    };
    for (const auto& testCase : refused) {
        ClientClip clip = base;
        testCase.change(clip);
        EXPECT_FALSE(NativePlaybackEligibility::isEligible(clip)) << testCase.name;
    }
    EXPECT_FALSE(NativePlaybackEligibility::isReplyClipKind(s("sing_loop")));
    EXPECT_TRUE(NativePlaybackEligibility::isReplyClipKind(s("happy_excited")));
}

TEST(NativePlaybackEligibility, InteractionKinds)
{
    const JSONValue interactions = JSONValue::decode(R"([
        {"kind": "pet", "contact": false, "sequence": null},
        {"kind": "feed", "sequence": {}},
        {"kind": "sit", "continuity": {"station": "sofa"}},
        {"kind": "nap", "continuity": {}},
        {"kind": 3, "contact": true},
        "wave"
    ])");
    const QSet<QString> expected{s("pet_offer"), s("pet_held"),      s("pet_return"), s("feed_lead_in"),
                                 s("feed_core"), s("feed_lead_out"), s("sit")};
    EXPECT_EQ(NativePlaybackEligibility::interactionKinds(interactions.array()), expected);
}

} // namespace
} // namespace palvine
