#pragma once

#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeLabelledField.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/MainWindow/MacWindowContext.h"
#include "PalvineMac/RoomView/RoomConversation.h"
#include "PalvineMac/RoomView/RoomPlayback.h"
#include "PalvineMac/RoomView/RoomTouchLayer.h"
#include "PalvineMac/RoomView/RoomView.h"
#include "PalvineMedia/Arrival/CompanionArrival.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "Platform/UserDefaults.h"
#include "tests/support/ClipFixture.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ViewHarness.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace palvine::test {

using localservice::Answer;

// The view harness's helpers, for a test whose fixture is the companion's.
struct Views : ViewHarness {
    using ViewHarness::pixel;
    using ViewHarness::save;
    using ViewHarness::settle;
    using ViewHarness::SetUp;
    using ViewHarness::show;
    using ViewHarness::TearDown;
    void TestBody() override {}
};

inline const QStringList filmedKinds = {QStringLiteral("idle"), QStringLiteral("touch_head"), QStringLiteral("happy")};

// The fixture companion with a filmed pack of one living-room scene whose head is a touch zone; its
// clips are served by the local service.
inline QJsonObject filmedDetail(qint64 revision, const QString& base)
{
    QJsonObject detail = QJsonDocument::fromJson(localservice::fixtureBytes(localservice::Fixtures::defaultFolder(),
                                                                            QStringLiteral("companion-detail.json")))
                             .object();
    QJsonArray clips;
    for (const QString& kind : filmedKinds)
        clips.append(
            QJsonObject{{"kind", kind}, {"status", "ready"}, {"url", base + "api/pet-assets/" + kind + ".mp4"}});
    const QJsonObject scene{{"id", "living_base"},
                            {"room_id", "living_room"},
                            {"look_id", "base"},
                            {"width", 320},
                            {"height", 180},
                            {"clips", clips},
                            {"zones", QJsonObject{{"head", QJsonArray{0.3, 0.05, 0.4, 0.3}}}}};
    detail.insert("pack", QJsonObject{{"pet", QJsonObject()},
                                      {"hub", QJsonObject{{"width", 320}, {"height", 180}}},
                                      {"clips", QJsonArray()},
                                      {"mode", "film"},
                                      {"scenes", QJsonArray{scene}},
                                      {"interactions", QJsonArray()}});
    detail.insert("state_revision", double(revision));
    return detail;
}

class RoomViewTest : public CompanionFixture {
protected:
    static void SetUpTestSuite()
    {
        clips = new palvine::testing::ClipFixture;
        blue = clips->h264(QStringLiteral("blue"), QStringLiteral("blue"), 320, 180, 2.0);
    }
    static void TearDownTestSuite()
    {
        delete clips;
        clips = nullptr;
    }

    void SetUp() override
    {
        CompanionFixture::SetUp();
        views.SetUp();
        serveStateRevisions(7);
        service().route("GET", QStringLiteral("/api/auth/get-session"), Answer::json(200, sessionAnswer()));
        defaults = std::make_unique<UserDefaults>(localState.filePath(QStringLiteral("defaults.json")));
    }

    void TearDown() override
    {
        for (RoomView* view : std::as_const(rooms))
            delete view;
        rooms.clear();
        model.reset();
        views.TearDown();
        CompanionFixture::TearDown();
    }

    void serveFilm()
    {
        const auto revision = stateRevision;
        const QString base = url(QStringLiteral("/")).toString();
        service().route("GET", QStringLiteral("/api/native/v1/companions/{id}"),
                        [revision, base](const localservice::RecordedRequest&) {
                            return Answer::json(200, QJsonValue(filmedDetail(*revision, base)));
                        });
        // The room engine fetches scene media through public routes only, which cannot trust the test
        // service's certificate; the clips wait in the room's media cache as a fetch would leave them.
        QFile file(blue.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        MediaCache cache(QStringLiteral("scene-media"), MediaCache::maximumStoreBytes);
        for (const QString& kind : filmedKinds)
            cache.store(bytes, QUrl(base + QStringLiteral("api/pet-assets/") + kind + QStringLiteral(".mp4")));
    }

    void open()
    {
        MacAppModel::Options options;
        options.configuration = AppConfiguration{url(QStringLiteral("/")), QStringLiteral("test"), std::nullopt};
        options.client = client.get();
        options.defaults = defaults.get();
        auto made = RoomPlayback::makeModel(options);
        model = std::move(made.model);
        core = std::move(made.core);
        ASSERT_FALSE(run(model->restore()).error);
    }

    RoomView* room(MacWindowContext& context, QSize size = QSize(720, 420))
    {
        auto* view = new RoomView(*model, context);
        rooms.append(view);
        Views::show(view, size);
        return view;
    }

    static inline palvine::testing::ClipFixture* clips = nullptr;
    static inline palvine::testing::ClipFixture::Clip blue;
    Views views;
    std::unique_ptr<UserDefaults> defaults;
    std::shared_ptr<CompanionPlaybackCore> core;
    std::unique_ptr<MacAppModel> model;
    MacWindowContext first;
    MacWindowContext second;
    QList<RoomView*> rooms;
};

} // namespace palvine::test
