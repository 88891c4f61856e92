#include "PalvineKit/Focus/NativeFocusImage.h"
#include "PalvineKit/RoomScreen/NativeRoomBackdrop.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/TestImages.h"

#include <QBuffer>
#include <QImage>

namespace palvine {
namespace {

using localservice::Answer;
using localservice::RecordedRequest;

QByteArray png(QColor colour)
{
    return test::pngBytes(QSize(200, 100), colour);
}

// A signed-in local account whose media addresses answer a green picture ("green."), or fail.
class FocusImageTest : public test::CompanionFixture {
protected:
    void SetUp() override
    {
        CompanionFixture::SetUp();
        signIn();
        run(client->activateLocalAccount(QStringLiteral("user_ada")));
        service().route("GET", QStringLiteral("/api/native/media/{key}"), [](const RecordedRequest& request) {
            if (request.pathParameters.value(QStringLiteral("key")).startsWith(QLatin1String("green.")))
                return Answer::bytes(200, png(Qt::green), "image/png");
            return Answer::json(500, R"({"error": "down"})");
        });
        service().clearRequests();
    }

    QUrl media(const char* stem) const
    {
        return url(QStringLiteral("/api/native/media/") + QString::fromLatin1(stem) + u'.' +
                   QString(43, QLatin1Char('k')));
    }

    static void present(QWidget& widget)
    {
        widget.resize(300, 200);
        widget.show();
    }
};

TEST_F(FocusImageTest, ShowsTheFirstAddressThatLoadsForTheCurrentAccount)
{
    auto* placeholder = new QWidget;
    NativeFocusImage image(client->media(), {media("gone"), media("green"), media("gone")}, QStringLiteral("acct-1"),
                           QPointF(0.5, 0.5), placeholder);
    EXPECT_EQ(image.sources().size(), 2) << "an address listed twice is tried once";
    present(image);
    EXPECT_TRUE(placeholder->isVisible());
    ASSERT_TRUE(test::spinUntil([&] { return image.showsPicture(); }));
    EXPECT_FALSE(placeholder->isVisible());
    qsizetype mediaRequests = 0;
    for (const auto& request : service().requests())
        mediaRequests += request.path.startsWith("/api/native/media/") ? 1 : 0;
    EXPECT_EQ(mediaRequests, 2) << "it stops at the first that loads";

    // Another account shows the placeholder at once, whatever was loaded.
    image.setAccount(QStringLiteral("acct-2"));
    EXPECT_FALSE(image.showsPicture());
    EXPECT_TRUE(placeholder->isVisible());
    ASSERT_TRUE(test::spinUntil([&] { return image.showsPicture(); }));
}

TEST_F(FocusImageTest, TheBackdropFallsFromPortraitToRoomPicture)
{
    NativeRoomBackdrop::Pictures pictures;
    pictures.portraits = {media("gone")};
    pictures.rooms = {media("green")};
    NativeRoomBackdrop backdrop(client->media(), QStringLiteral("acct-1"), pictures, false);
    present(backdrop);
    auto* portrait = backdrop.findChild<NativeFocusImage*>(QStringLiteral("room.backdrop.portrait"));
    auto* room = backdrop.findChild<NativeFocusImage*>(QStringLiteral("room.backdrop.room"));
    ASSERT_TRUE(portrait && room);
    ASSERT_TRUE(test::spinUntil([&] { return room->showsPicture(); }));
    test::settle(200);
    EXPECT_FALSE(portrait->showsPicture());
    EXPECT_TRUE(room->isVisible()) << "the room picture stands in for the portrait that did not load";
    const QColor middle = backdrop.grab().toImage().pixelColor(150, 100);
    EXPECT_GT(middle.green(), 200);
    EXPECT_LT(middle.red(), 60);
}

} // namespace
} // namespace palvine
