#include "PalvineKit/ChatThread/NativeClipMessageCard.h"
#include "PalvineKit/ChatThread/NativeClipPlayer.h"
#include "PalvineKit/Service/NativeServiceEnvironment.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineMedia/Player/GstSlotPlayer.h"
#include "PalvineModels/JSONValue.h"
#include "tests/support/ClipFixture.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ServiceViewTest.h"

#include <QAbstractButton>
#include <QSlider>
#include <QVBoxLayout>

namespace palvine {
namespace {

using localservice::Answer;

JSONValue clip(const QString& url, std::optional<double> durationMs = 61000,
               const QString& type = QStringLiteral("clip"))
{
    QJsonObject object{{QStringLiteral("type"), type}, {QStringLiteral("url"), url}};
    if (durationMs)
        object.insert(QStringLiteral("duration_ms"), *durationMs);
    return JSONValue(QJsonValue(object));
}

TEST(ClipMessageCard, AcceptsClipsWithAnAddressAndWritesTheirLength)
{
    EXPECT_TRUE(NativeClipMessageCard::accepts(clip(QStringLiteral("/a"), 0, QStringLiteral("video"))));
    EXPECT_TRUE(NativeClipMessageCard::accepts(clip(QStringLiteral("/a"), 0, QStringLiteral("video_card"))));
    EXPECT_FALSE(NativeClipMessageCard::accepts(clip(QString(), 0)));
    EXPECT_FALSE(NativeClipMessageCard::accepts(clip(QStringLiteral("/a"), 0, QStringLiteral("song"))));
    EXPECT_FALSE(NativeClipMessageCard::accepts(JSONValue()));
    const struct {
        JSONValue value;
        const char* text;
    } cases[] = {{JSONValue(QJsonValue(QJsonObject{{QStringLiteral("duration_ms"), 59999}})), "0:59"},
                 {JSONValue(QJsonValue(QJsonObject{{QStringLiteral("duration_ms"), 61000}})), "1:01"},
                 {JSONValue(QJsonValue(QJsonObject{{QStringLiteral("duration_ms"), 3600000}})), "60:00"},
                 {JSONValue(QJsonValue(QJsonObject{{QStringLiteral("duration_ms"), -5000}})), "0:00"},
                 {JSONValue(QJsonValue(QJsonObject{{QStringLiteral("duration_ms"), QStringLiteral("61000")}})), "0:00"},
                 {JSONValue(QJsonValue(QJsonObject{{QStringLiteral("duration_ms"), 1e300}})), "16666666:40"}};
    for (const auto& c : cases)
        EXPECT_EQ(NativeClipMessageCard::durationText(c.value), QString::fromLatin1(c.text));
}

class ClipMessageCardTest : public test::ServiceViewTest {
protected:
    QWidget root;

    void SetUp() override
    {
        ServiceViewTest::SetUp();
        signIn();
        new QVBoxLayout(&root);
    }
    NativeClipMessageCard* card(const QString& path)
    {
        NativeServiceEnvironment::install(&root, *client, QStringLiteral("user-1"));
        auto* made = new NativeClipMessageCard(clip(local.url(path).toString()), &root);
        root.layout()->addWidget(made);
        show(&root, QSize(360, 260));
        return made;
    }
};

TEST_F(ClipMessageCardTest, OnlyAccountMediaCanBeOpened)
{
    // No service environment: no origin, nothing to open.
    NativeClipMessageCard bare(clip(QStringLiteral("https://example.org/api/explore/c1/clip")));
    show(&bare, QSize(360, 200));
    EXPECT_FALSE(bare.poster()->isEnabled());
    EXPECT_EQ(card(QStringLiteral("/cdn/clip.mp4"))->poster()->isEnabled(), false) << "public media is not this card's";
    EXPECT_TRUE(card(QStringLiteral("/api/explore/c1/clip"))->poster()->isEnabled());
}

TEST_F(ClipMessageCardTest, OpensInASheetAndReleasesTheLeaseWhenItCloses)
{
    NativeClipMessageCard* view = card(QStringLiteral("/api/explore/c1/clip"));
    save(&root, QStringLiteral("clip-card"));
    click(view->poster());
    EXPECT_TRUE(view->opening());
    EXPECT_FALSE(view->poster()->isEnabled()) << "one open at a time";
    ASSERT_TRUE(test::spinUntil([&] { return !view->opening(); }));
    ASSERT_TRUE(view->showing());
    EXPECT_TRUE(view->holdsLease());
    ASSERT_NE(view->player(), nullptr);
    view->close();
    EXPECT_FALSE(view->showing());
    EXPECT_FALSE(view->holdsLease());
}

TEST_F(ClipMessageCardTest, AResultArrivingAfterTheCardLeftIsDropped)
{
    NativeClipMessageCard* view = card(QStringLiteral("/api/explore/c1/clip"));
    view->open();
    view->hide(); // leaving the screen closes, which makes the open stale
    ASSERT_TRUE(test::spinUntil([&] { return !view->opening(); }));
    EXPECT_FALSE(view->showing());
    EXPECT_FALSE(view->holdsLease());
}

TEST_F(ClipMessageCardTest, AFailedOpenOffersARetry)
{
    local.service().route("GET", QStringLiteral("/api/explore/{id}/clip"), Answer::json(500, R"({"error":"down"})"));
    NativeClipMessageCard* view = card(QStringLiteral("/api/explore/c1/clip"));
    view->open();
    ASSERT_TRUE(test::spinUntil([&] { return !view->opening(); }));
    EXPECT_TRUE(view->failed());
    EXPECT_TRUE(find(view, QStringLiteral("clip.failure"))->isVisible());
    view->open();
    EXPECT_FALSE(view->failed()) << "a retry clears the notice while it runs";
    ASSERT_TRUE(test::spinUntil([&] { return !view->opening(); }));
}

class ClipPlayerTest : public test::ViewHarness {
protected:
    testing::ClipFixture clips;
};

TEST_F(ClipPlayerTest, PlaysPausesAndSeeks)
{
    const auto made = clips.h264(QStringLiteral("two"), QStringLiteral("blue"), 320, 180, 2.0);
    NativeClipPlayer player(made.path);
    show(&player, QSize(480, 320));
    ASSERT_TRUE(test::spinUntil([&] { return player.player().itemStatus() == SlotPlayer::ItemStatus::ready; }));
    ASSERT_TRUE(test::spinUntil([&] { return player.player().isReadyForDisplay(); }));
    // The pipeline reaches its playing state a moment after it is asked to.
    EXPECT_TRUE(test::spinUntil([&] { return player.player().isPlaying(); }, 5000)) << "it starts when shown";
    click(player.playButton());
    EXPECT_FALSE(player.player().isPlaying());
    // Early enough in the two-second clip that playing on from there lasts long enough to be seen.
    player.player().seek(0.5);
    ASSERT_TRUE(test::spinUntil([&] { return player.player().currentTime() >= 0.4; }));
    EXPECT_LE(player.player().currentTime(), 0.6);
    click(player.playButton());
    EXPECT_TRUE(test::spinUntil([&] { return player.player().isPlaying(); }, 5000));
    player.hide();
    EXPECT_FALSE(player.player().isPlaying()) << "hidden, it stops";
}

} // namespace
} // namespace palvine
