#include "PalvineKit/ChatCards/ChatAttachmentSourceView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "tests/PalvineKit/ChatThread/ChatServiceFixture.h"
#include "tests/support/CoroutineDriver.h"

#include <QGuiApplication>

namespace palvine {
namespace {

using localservice::Answer;

const QString record = QStringLiteral("/api/native/v1/companions/{id}/attachments/{kind}/{aid}");
const QString media = QStringLiteral("/api/native/v1/companions/{id}/attachments/{kind}/{aid}/media");

class ChatAttachmentSourceViewTest : public test::ChatServiceFixture {
protected:
    std::unique_ptr<ChatAttachmentSourceView> page(const QString& kind, const QString& id)
    {
        auto view = std::make_unique<ChatAttachmentSourceView>(client.get(), QStringLiteral("pet_1"), kind, id);
        show(view.get(), QSize(480, 640));
        view->setActive(true);
        return view;
    }
    static void loaded(ChatAttachmentSourceView* view)
    {
        ASSERT_TRUE(test::spinUntil([&] { return !view->loading(); }));
    }
    void answer(const char* json) { local.service().route("GET", record, Answer::json(200, json)); }
};

TEST(ChatAttachmentSourceView, ContentWidthStaysWithinItsBounds)
{
    EXPECT_EQ(ChatAttachmentSourceView::contentWidth(100), 240);
    EXPECT_EQ(ChatAttachmentSourceView::contentWidth(640), 600);
    EXPECT_EQ(ChatAttachmentSourceView::contentWidth(2000), 900);
}

TEST_F(ChatAttachmentSourceViewTest, APhotoShowsItsRecordAndAZoomablePicture)
{
    auto view = page(QStringLiteral("photo"), QStringLiteral("ph-7"));
    loaded(view.get());
    ASSERT_TRUE(view->source());
    EXPECT_FALSE(view->image().isNull());
    EXPECT_EQ(view->title(), QStringLiteral("Photo"));
    save(view.get(), QStringLiteral("chat-attachment-source"));
    view->setZoom(5);
    EXPECT_EQ(view->zoom(), 3);
}

TEST_F(ChatAttachmentSourceViewTest, MissingMismatchedAndFailedSources)
{
    answer(R"({"kind":"memory","id":"m1","text":"Tea on Sunday","has_media":false})");
    auto memory = page(QStringLiteral("memory"), QStringLiteral("m1"));
    loaded(memory.get());
    EXPECT_TRUE(memory->source());
    EXPECT_FALSE(memory->missing()) << "a memory needs no media";

    answer(R"({"kind":"photo","id":"p1","text":"Beach","has_media":false})");
    auto bare = page(QStringLiteral("photo"), QStringLiteral("p1"));
    loaded(bare.get());
    EXPECT_TRUE(bare->source() && bare->missing()) << "the record shows with the missing line";

    answer(R"({"kind":"photo","id":"other","text":"x","has_media":false})");
    auto mismatched = page(QStringLiteral("photo"), QStringLiteral("p1"));
    loaded(mismatched.get());
    EXPECT_TRUE(mismatched->failed());

    answer(R"({"kind":"photo","id":"p1","text":"Beach","has_media":true})");
    local.service().route("GET", media, Answer::json(404, R"({"error":"gone"})"));
    auto gone = page(QStringLiteral("photo"), QStringLiteral("p1"));
    loaded(gone.get());
    EXPECT_TRUE(gone->missing());
    EXPECT_FALSE(gone->source()) << "a 404 clears what was shown";

    local.service().route("GET", media, Answer::json(500, R"({"error":"down"})"));
    auto down = page(QStringLiteral("photo"), QStringLiteral("p1"));
    loaded(down.get());
    EXPECT_TRUE(down->failed());
    EXPECT_TRUE(down->source()) << "the record stays when only the media failed";
    local.service().removeRoute("GET", media);
    local.service().route("GET", media, Answer::bytes(200, QByteArray("not a picture"), "image/jpeg"));
    click(find(down.get(), QStringLiteral("chat.attachmentSource.retry")));
    loaded(down.get());
    EXPECT_TRUE(down->failed()) << "an undecodable picture fails too";
}

TEST_F(ChatAttachmentSourceViewTest, LeavingTheActivePhaseClearsThePageAndComingBackLoadsAgain)
{
    answer(R"({"kind":"song","id":"s1","title":"Rain song","text":"For you","has_media":true})");
    auto view = page(QStringLiteral("song"), QStringLiteral("s1"));
    loaded(view.get());
    EXPECT_TRUE(view->hasSong());
    ASSERT_NE(view->playButton(), nullptr);
    const int before = static_cast<int>(requestsTo(QStringLiteral("/attachments/song/s1")).size());
    view->setActive(false);
    EXPECT_FALSE(view->source());
    EXPECT_FALSE(view->hasSong());
    view->setActive(true);
    loaded(view.get());
    EXPECT_TRUE(view->hasSong());
    EXPECT_FALSE(view->playing()) << "the song comes back stopped";
    EXPECT_EQ(requestsTo(QStringLiteral("/attachments/song/s1")).size(), before + 1);
}

TEST_F(ChatAttachmentSourceViewTest, ANewerEpochDropsTheOlderLoad)
{
    local.service().route("GET", record, [](const localservice::RecordedRequest&) {
        Answer slow = Answer::json(200, R"({"kind":"photo","id":"ph-7","text":"late","has_media":false})");
        slow.delay = std::chrono::milliseconds(300);
        return slow;
    });
    auto view = page(QStringLiteral("photo"), QStringLiteral("ph-7"));
    EXPECT_TRUE(view->loading());
    local.service().route("GET", record,
                          Answer::json(200, R"({"kind":"photo","id":"ph-7","text":"fresh","has_media":false})"));
    view->retry();
    loaded(view.get());
    test::settle(400);
    ASSERT_TRUE(view->source());
    EXPECT_EQ(view->source()->text, QStringLiteral("fresh"));
}

} // namespace
} // namespace palvine
