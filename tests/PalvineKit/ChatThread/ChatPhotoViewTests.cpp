#include "PalvineKit/ChatThread/NativeChatPhotoView.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeToggle.h"
#include "tests/PalvineKit/ChatThread/ChatServiceFixture.h"
#include "tests/support/CoroutineDriver.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>

namespace palvine {
namespace {

using localservice::Answer;

class ChatPhotoViewTest : public test::ChatServiceFixture {
protected:
    QString picture;
    QString tooLarge;
    QList<std::pair<QString, NativeChatPhoto>> sent;
    QList<bool> answers; // what the host's send answers, in turn
    int dismissed = 0;
    std::function<void()> whileChoosing;

    void SetUp() override
    {
        ChatServiceFixture::SetUp();
        picture = dir.filePath(QStringLiteral("cat.png"));
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(picture));
        tooLarge = dir.filePath(QStringLiteral("huge.jpg"));
        QFile big(tooLarge);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(20971521));
        local.service().route("POST", QStringLiteral("/api/native/v1/companions/{id}/life/upload"),
                              Answer::json(201, R"({"key":"up_key_1"})"));
    }

    // The desktop's chooser cannot run offscreen; this one answers the file a test picks.
    std::unique_ptr<NativeChatPhotoView> sheet(QString chosen)
    {
        auto view = std::make_unique<NativeChatPhotoView>(
            client.get(), QStringLiteral("pet_1"),
            [this](QString text, NativeChatPhoto photo) -> QCoro::Task<bool> {
                sent.append({text, photo});
                co_return answers.isEmpty() ? true : answers.takeFirst();
            },
            [this] { ++dismissed; },
            [this, chosen](QWidget*, bool) -> std::optional<QString> {
                if (whileChoosing)
                    whileChoosing();
                return chosen;
            });
        show(view.get(), QSize(480, 640));
        return view;
    }
    static void idle(NativeChatPhotoView* view)
    {
        ASSERT_TRUE(test::spinUntil([&] { return !view->busy(); }));
    }
    void uploaded(NativeChatPhotoView* view)
    {
        ASSERT_TRUE(test::spinUntil([&] { return view->enabled(); }));
        click(view->permissionToggle());
        ASSERT_TRUE(view->permission());
        click(view->chooseFileButton());
        idle(view);
        ASSERT_TRUE(view->photo()) << view->error().value_or(QString()).toStdString();
    }
    int deletions() { return static_cast<int>(requestsTo(QStringLiteral("/life/upload-delete")).size()); }
};

TEST_F(ChatPhotoViewTest, OffersPhotosOnlyWithBothFeaturesAndConsent)
{
    local.service().route("GET", QStringLiteral("/api/native/v1/capabilities"),
                          Answer::json(200, R"({"contract":1,"features":{"private_media":true,"bond":false}})"));
    auto view = sheet(picture);
    ASSERT_TRUE(test::spinUntil([&] { return !requestsTo(QStringLiteral("/capabilities")).isEmpty(); }));
    test::settle(100);
    EXPECT_FALSE(view->enabled()) << "one feature is not enough";
    EXPECT_FALSE(view->permissionToggle()->isVisible());
}

TEST_F(ChatPhotoViewTest, UploadsAPreviewThenSendsTheTextAsTyped)
{
    answers = {false, true};
    auto view = sheet(picture);
    uploaded(view.get());
    EXPECT_TRUE(view->showsPreview());
    const auto uploads = requestsTo(QStringLiteral("/life/upload"));
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(uploads[0].body.contains("filename=\"photo.jpg\""));
    save(view.get(), QStringLiteral("chat-photo"));

    const struct {
        QString text;
        bool sendable;
    } texts[] = {{QString(), false},
                 {QStringLiteral(" \n "), false},
                 {QString(201, QLatin1Char('a')), false},
                 {QString(200, QLatin1Char('a')), true},
                 {QStringLiteral("  what is it? "), true}};
    for (const auto& t : texts) {
        view->textField()->setPlainText(t.text);
        EXPECT_EQ(view->sendButton()->isEnabled(), t.sendable) << t.text.size();
    }
    click(view->sendButton());
    idle(view.get());
    EXPECT_EQ(view->error(), QStringLiteral("The photo couldn't be sent. Try again."));
    EXPECT_FALSE(view->textField()->isEnabled()) << "the submitted text is locked";
    view->sendPhoto();
    idle(view.get());
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].first, QStringLiteral("  what is it? ")) << "sent untrimmed";
    EXPECT_EQ(sent[1], sent[0]) << "a retry sends the same text with the same request";
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(view->photo());
    EXPECT_EQ(deletions(), 0) << "a sent photo stays";
}

TEST_F(ChatPhotoViewTest, AnOversizedPictureGetsOneNoticeWhateverItsSource)
{
    auto view = sheet(tooLarge);
    ASSERT_TRUE(test::spinUntil([&] { return view->enabled(); }));
    click(view->permissionToggle());
    click(view->chooseFileButton());
    ASSERT_TRUE(view->error());
    const QString notice = *view->error();
    view->upload(QByteArray(20971521, 'x'));
    EXPECT_EQ(view->error(), notice);
    EXPECT_TRUE(requestsTo(QStringLiteral("/life/upload")).isEmpty());
}

TEST_F(ChatPhotoViewTest, AnUnsentPhotoIsDeletedWhenConsentGoesOrTheSheetCloses)
{
    auto view = sheet(picture);
    uploaded(view.get());
    click(view->permissionToggle());
    EXPECT_FALSE(view->photo());
    ASSERT_TRUE(test::spinUntil([&] { return deletions() == 1; }));
    EXPECT_EQ(QJsonDocument::fromJson(requestsTo(QStringLiteral("/life/upload-delete"))[0].body).object(),
              QJsonObject({{QStringLiteral("key"), QStringLiteral("up_key_1")}}));

    auto closing = sheet(picture);
    uploaded(closing.get());
    closing->hide();
    ASSERT_TRUE(test::spinUntil([&] { return deletions() == 2; }));

    auto deleted = sheet(picture);
    uploaded(deleted.get());
    click(deleted->deleteButton());
    idle(deleted.get());
    EXPECT_FALSE(deleted->photo());
    EXPECT_EQ(deletions(), 3);
    EXPECT_TRUE(deleted->chooseFileButton()->isVisible()) << "picking is open again";
}

TEST_F(ChatPhotoViewTest, OurOwnChooserDoesNotEndConsentButLeavingDoes)
{
    auto view = sheet(picture);
    ASSERT_TRUE(test::spinUntil([&] { return view->enabled(); }));
    EXPECT_FALSE(view->chooseFileButton()->isEnabled()) << "no consent, no picking";
    click(view->permissionToggle());
    EXPECT_TRUE(view->chooseFileButton()->isEnabled());
    whileChoosing = [&] { view->setActive(false); };
    click(view->chooseFileButton());
    EXPECT_TRUE(view->permission()) << "the chooser is part of picking";
    idle(view.get());
    ASSERT_TRUE(view->photo());
    whileChoosing = {};
    view->setActive(false);
    EXPECT_FALSE(view->permission());
    EXPECT_FALSE(view->showsPreview());
}

} // namespace
} // namespace palvine
