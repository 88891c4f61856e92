#include "PalvineKit/Shared/NativeCatalogPreview.h"
#include "PalvineKit/Shared/NativeVideoPlayerView.h"
#include "PalvineMedia/Player/SlotPlayer.h"
#include "PalvineTransport/Media/MediaCache.h"
#include "PalvineTransport/Media/NativeAccountMedia.h"
#include "tests/support/ClipFixture.h"
#include "tests/support/CompanionFixture.h"

#include <QFile>
#include <QGuiApplication>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

using localservice::Answer;
using localservice::RecordedRequest;

// A signed-in local account whose media addresses answer a real H.264 clip made by ffmpeg ("clip."),
// the same clip slowly ("slow."), or a server error.
class CatalogPreviewTest : public test::CompanionFixture {
protected:
    testing::ClipFixture clips;
    QByteArray clip;

    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        run(client->activateLocalAccount(QStringLiteral("user_ada")));
        QFile file(clips.h264(QStringLiteral("preview"), QStringLiteral("plum"), 320, 180, 0.5).path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        clip = file.readAll();
        const QByteArray bytes = clip;
        service().route("GET", QStringLiteral("/api/native/media/{key}"), [bytes](const RecordedRequest& request) {
            const QString key = request.pathParameters.value(QStringLiteral("key"));
            Answer answer = Answer::bytes(200, bytes, "video/mp4");
            if (key.startsWith(QLatin1String("slow.")))
                answer.delay = 400ms;
            else if (!key.startsWith(QLatin1String("clip.")))
                answer = Answer::json(500, R"({"error": "down"})");
            return answer;
        });
    }

    QUrl media(const char* stem) const
    {
        return url(QStringLiteral("/api/native/media/") + QString::fromLatin1(stem) + u'.' +
                   QString(43, QLatin1Char('k')));
    }

    // Leases of the account media store that serves these addresses.
    qsizetype openLeases() const { return client->media().accountMedia()->cache()->leaseCount(); }
    bool leasesSettleAt(qsizetype count)
    {
        return test::spinUntil([&] { return openLeases() == count; }, 5000);
    }
    static void present(QWidget& widget)
    {
        widget.resize(320, 180);
        widget.show();
        test::settle(20);
    }
    static bool showsPlayer(const NativeCatalogPreview& preview)
    {
        const auto* view = preview.findChild<NativeVideoPlayerView*>();
        return view && view->isVisible();
    }
};

TEST_F(CatalogPreviewTest, ShowsThePlayerOnlyForTheClipOfTheCurrentAddressAndAccount)
{
    NativeCatalogPreview preview(client->media(), media("slow"), QStringLiteral("user_ada"));
    present(preview);
    EXPECT_EQ(preview.heightForWidth(320), 180);
    EXPECT_FALSE(preview.matches());
    EXPECT_FALSE(showsPlayer(preview)) << "nothing shows and nothing takes input before the clip is here";

    ASSERT_TRUE(test::spinUntil([&] { return preview.matches(); }));
    EXPECT_TRUE(showsPlayer(preview));
    EXPECT_TRUE(preview.player()->hasItem());
    EXPECT_FALSE(preview.player()->isMuted()) << "a preview has its sound";
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        EXPECT_TRUE(test::spinUntil([&] { return preview.player()->isPlaying(); }, 5000));
    else
        EXPECT_FALSE(preview.player()->isPlaying()) << "installed without playing while the app is not active";
    EXPECT_EQ(openLeases(), 1);

    // A new address hides the player at once, ends the old lease and installs the new clip.
    preview.setURL(media("clip"));
    EXPECT_FALSE(showsPlayer(preview));
    ASSERT_TRUE(test::spinUntil([&] { return preview.matches(); }));
    EXPECT_TRUE(leasesSettleAt(1));

    // So does another account.
    preview.setAccount(QStringLiteral("someone-else"));
    EXPECT_FALSE(preview.matches());
    ASSERT_TRUE(test::spinUntil([&] { return preview.matches(); }));
    EXPECT_TRUE(leasesSettleAt(1));

    // Hiding the preview ends its lease.
    preview.hide();
    EXPECT_FALSE(preview.player()->hasItem());
    EXPECT_TRUE(leasesSettleAt(0));
}

TEST_F(CatalogPreviewTest, ALateOrMissingClipLeavesNothingBehind)
{
    {
        // Gone while the clip is on its way: the late clip's lease ends.
        NativeCatalogPreview preview(client->media(), media("slow"), QStringLiteral("user_ada"));
        present(preview);
        test::settle(50);
    }
    test::settle(600);
    EXPECT_TRUE(leasesSettleAt(0));

    NativeCatalogPreview broken(client->media(), media("gone"), QStringLiteral("user_ada"));
    present(broken);
    test::settle(300);
    EXPECT_FALSE(broken.matches());
    EXPECT_FALSE(showsPlayer(broken)) << "a failed clip keeps the frame empty";
    EXPECT_FALSE(broken.holdsLease());
}

} // namespace
} // namespace palvine
