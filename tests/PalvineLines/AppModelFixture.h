#pragma once

#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Testing/FakeCompanionPlayback.h"
#include "Platform/Async/ManualClock.h"
#include "Platform/UserDefaults.h"
#include "tests/PalvineLines/LinesTestSupport.h"
#include "tests/support/CompanionFixture.h"

namespace palvine::test {

// The application model on the local service, its stage a fake that records what it is asked (no
// video here), its voice on an output that keeps what it was given.
class AppModelFixture : public CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 12, 18), QTime(9, 0), Qt::UTC));
        Clock::setShared(clock);
        serveStateRevisions(7);
        serveDetailAtCurrentRevision();
        service().route("GET", QStringLiteral("/api/auth/get-session"),
                        localservice::Answer::json(200, sessionAnswer()));
        service().route("GET", QStringLiteral("/media/lines/{key}"),
                        localservice::Answer::bytes(200, toneWav(), "audio/wav"));
        service().route("GET", QStringLiteral("/api/native/media/{key}"),
                        localservice::Answer::bytes(200, toneWav(), "audio/wav"));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
        playback = std::make_shared<FakeCompanionPlayback>();
        voice = std::make_unique<TestVoice>(clock);
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.playback = playback;
        options.defaults = defaults.get();
        options.audio = voice->player;
        model = std::make_unique<MacAppModel>(options);
        ASSERT_FALSE(run(model->restore()).error);
        room = &model->roomEngine();
        playback->claim(owner, false);
    }

    void TearDown() override
    {
        model.reset();
        Clock::setShared(nullptr);
        CompanionFixture::TearDown();
    }

    // Speaks a recorded engine line on `surface` and lets its voice run to its start.
    void speak(QUuid surface)
    {
        service().clearRequests();
        playback->calls.clear();
        room->roomLines().show(QStringLiteral("Look!"), QStringLiteral("/media/lines/look.wav"));
        room->speakRoomLine(surface);
        spinUntil([&] { return !room->roomLines().voice().busy(); });
    }

    bool spoke() const { return room->roomLines().voice().finished(); }

    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<FakeCompanionPlayback> playback;
    std::unique_ptr<TestVoice> voice;
    std::unique_ptr<MacAppModel> model;
    RoomEngine* room = nullptr;
    QUuid owner = QUuid::createUuid();
};

} // namespace palvine::test
