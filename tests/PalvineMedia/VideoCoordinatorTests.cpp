#include "PalvineMedia/Player/VideoCoordinator.h"
#include "PalvineMedia/Testing/FakeSlotPlayer.h"
#include "PalvineModels/Core/PalvineError.h"
#include "Platform/Async/ManualClock.h"

#include <gtest/gtest.h>

namespace palvine {
namespace {

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

ClientClip clip(const char* kind, const char* url)
{
    ClientClip result;
    result.kind = s(kind);
    result.status = s("ready");
    result.url = s(url);
    return result;
}

struct CoordinatorFixture {
    CoordinatorFixture()
    {
        auto fake = std::make_unique<FakeSlotPlayer>(std::make_shared<ManualClock>());
        player = fake.get();
        coordinator = std::make_unique<VideoCoordinator>(std::move(fake));
    }
    FakeSlotPlayer* player = nullptr;
    std::unique_ptr<VideoCoordinator> coordinator;
    QUrl base{s("https://service.example.com/api/")};
};

TEST(VideoCoordinator, KeepsThreePreparedClipsAndNeverTheSelectedOne)
{
    CoordinatorFixture f;
    f.coordinator->prepare(clip("idle", "media/idle.mp4"), f.base);
    f.coordinator->play(s("idle"));
    EXPECT_EQ(f.player->file(), s("https://service.example.com/api/media/idle.mp4"));
    EXPECT_TRUE(f.player->isMuted());
    for (const char* kind : {"wave", "nod", "jump"})
        f.coordinator->prepare(clip(kind, "https://cdn.example.com/x.mp4"), f.base);
    EXPECT_EQ(f.coordinator->preparedKinds(), (QSet<QString>{s("idle"), s("nod"), s("jump")}));
    EXPECT_THROW(f.coordinator->play(s("wave")), PalvineError);
    f.coordinator->reset();
    f.coordinator->resume();
    EXPECT_FALSE(f.player->isPlaying());
}

TEST(VideoCoordinator, OpensOnlyHttpsOrTheServiceItself)
{
    CoordinatorFixture f;
    struct Case {
        const char* url;
        const char* base;
        bool accepted;
    };
    const QList<Case> cases{
        {"https://cdn.example.com/idle.mp4", "https://service.example.com/", true},
        {"http://cdn.example.com/idle.mp4", "https://service.example.com/", false},
        {"file:///etc/passwd", "https://service.example.com/", false},
        {"media/idle.mp4", "http://127.0.0.1:8443/", true},
        {"http://127.0.0.1:9999/idle.mp4", "http://127.0.0.1:8443/", false},
        {"ftp://cdn.example.com/idle.mp4", "https://service.example.com/", false},
    };
    for (const auto& c : cases) {
        bool accepted = true;
        try {
            f.coordinator->prepare(clip("idle", c.url), QUrl(s(c.base)));
        } catch (const PalvineError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.url;
    }
    ClientClip pending = clip("idle", "https://cdn.example.com/idle.mp4");
    pending.status = s("pending");
    EXPECT_THROW(f.coordinator->prepare(pending, f.base), PalvineError);
}

} // namespace
} // namespace palvine
