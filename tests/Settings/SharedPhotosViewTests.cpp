#include "PalvineKit/Settings/NativeSharedPhotosView.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/CompanionFixture.h"
#include "tests/support/ViewHarness.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace palvine {
namespace {

// The local service with a signed-in client, run beside the view harness.
struct Service : test::CompanionFixture {
    void TestBody() override {}
    using CompanionFixture::client;
    using CompanionFixture::requestsTo;
    using CompanionFixture::run;
    using CompanionFixture::service;
    using CompanionFixture::SetUp;
    using CompanionFixture::TearDown;
};

const QString life = QStringLiteral("/api/native/v1/companions/mochi/life/");

class SharedPhotosViewTest : public test::ViewHarness {
protected:
    Service local;

    void SetUp() override
    {
        ViewHarness::SetUp();
        local.SetUp();
    }

    void TearDown() override
    {
        ViewHarness::TearDown();
        local.TearDown();
    }

    // The widgets of this name on the page, after the replaced ones are gone.
    static QList<QWidget*> named(QWidget& view, const char* name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view.findChildren<QWidget*>(QString::fromLatin1(name));
    }

    static QByteArray key(const localservice::RecordedRequest& request)
    {
        return QJsonDocument::fromJson(request.body).object().value("key").toString().toUtf8();
    }
};

TEST_F(SharedPhotosViewTest, RowsOpenTheirPhotoAndDeleteOnlyAfterAConfirmation)
{
    NativeSharedPhotosView view(local.client.get(), QStringLiteral("mochi"), false);
    show(&view, {640, 900});
    ASSERT_TRUE(test::spinUntil([&] { return !view.busy() && !view.photos().isEmpty(); }));
    settle();
    ASSERT_EQ(view.photos().size(), 3);
    EXPECT_EQ(view.photos()[0].selfID(), QStringLiteral("up-1"));
    EXPECT_EQ(view.photos()[2].selfID(), QString()) << "a record without a key still has a row";
    EXPECT_TRUE(view.more());
    EXPECT_TRUE(find<QWidget>(&view, QStringLiteral("sharedPhotos.refresh"))->isEnabled());
    const auto rows = named(view, "sharedPhotos.row");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_NE(rows[0]->findChild<QWidget*>(QStringLiteral("sharedPhotos.open")), nullptr);
    EXPECT_EQ(rows[1]->findChild<QWidget*>(QStringLiteral("sharedPhotos.open")), nullptr) << "a deleted photo";
    EXPECT_NE(rows[1]->findChild<QWidget*>(QStringLiteral("sharedPhotos.delete")), nullptr);
    EXPECT_NE(view.findChild<QWidget*>(QStringLiteral("sharedPhotos.more")), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("sharedPhotos.empty")), nullptr);

    click(rows[0]->findChild<QWidget*>(QStringLiteral("sharedPhotos.open")));
    ASSERT_TRUE(test::spinUntil([&] { return view.image().has_value(); }));
    const auto fetches = local.requestsTo(life + QStringLiteral("photo-source"), "POST");
    ASSERT_EQ(fetches.size(), 1);
    EXPECT_EQ(key(fetches[0]), "up-1");
    settle();
    save(&view, QStringLiteral("settings-shared-photos"));
    // Leaving the page forgets the photo.
    view.hide();
    EXPECT_FALSE(view.image().has_value());
    view.show();
    ASSERT_TRUE(test::spinUntil([&] { return !view.busy(); }));
    EXPECT_EQ(local.requestsTo(life + QStringLiteral("photo-sources"), "GET").size(), 2);

    // Cancelling sends nothing; confirming deletes and reloads the list.
    click(named(view, "sharedPhotos.row")[0]->findChild<QWidget*>(QStringLiteral("sharedPhotos.delete")));
    ASSERT_NE(view.confirmation(), nullptr);
    EXPECT_EQ(view.deleting(), QStringLiteral("up-1"));
    click(find<QWidget>(view.window(), QStringLiteral("sharedPhotos.cancelDelete")));
    EXPECT_EQ(view.deleting(), std::nullopt);
    EXPECT_TRUE(local.requestsTo(life + QStringLiteral("upload-delete")).isEmpty());
    click(named(view, "sharedPhotos.row")[0]->findChild<QWidget*>(QStringLiteral("sharedPhotos.delete")));
    click(find<QWidget>(view.window(), QStringLiteral("sharedPhotos.confirmDelete")));
    ASSERT_TRUE(
        test::spinUntil([&] { return local.requestsTo(life + QStringLiteral("photo-sources"), "GET").size() == 3; }));
    ASSERT_TRUE(test::spinUntil([&] { return !view.busy(); }));
    const auto deletes = local.requestsTo(life + QStringLiteral("upload-delete"), "POST");
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(key(deletes[0]), "up-1");
    EXPECT_EQ(view.error(), std::nullopt);

    // A failed delete keeps the list and tells it.
    local.service().route("POST", life + QStringLiteral("upload-delete"),
                          localservice::Answer::json(500, R"({"code":"BROKEN"})"));
    local.run(view.deletePhoto(QStringLiteral("up-2")));
    EXPECT_EQ(view.error(), NativeCopy::text(QStringLiteral("ui.error"), NativeCopy::locale()));
    EXPECT_EQ(view.photos().size(), 3);
    // A photo answer that is not an image is refused with the notice.
    local.service().route("POST", life + QStringLiteral("photo-source"),
                          localservice::Answer::bytes(200, "<html>", "text/html"));
    local.run(view.openPhoto(QStringLiteral("up-1")));
    EXPECT_FALSE(view.image().has_value());
    EXPECT_TRUE(view.error().has_value());
    EXPECT_FALSE(view.busy());
}

TEST_F(SharedPhotosViewTest, AnAnswerWithoutPhotosShowsTheEmptyStateAndNoMoreNote)
{
    const struct {
        const char* name;
        localservice::Answer answer;
    } cases[] = {
        {"no photos", localservice::Answer::json(200, R"({"has_more":"yes"})")},
        {"photos not an array", localservice::Answer::json(200, R"({"photos":{"key":"a"},"has_more":false})")},
        {"no content", localservice::Answer::noContent()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        local.service().route("GET", life + QStringLiteral("photo-sources"), entry.answer);
        NativeSharedPhotosView view(local.client.get(), QStringLiteral("mochi"), true);
        show(&view, {640, 480});
        EXPECT_TRUE(view.busy());
        EXPECT_TRUE(named(view, "sharedPhotos.empty").isEmpty()) << "the placeholder shows while loading";
        ASSERT_TRUE(test::spinUntil([&] { return !view.busy(); }));
        EXPECT_EQ(view.error(), std::nullopt);
        EXPECT_FALSE(view.more());
        EXPECT_EQ(named(view, "sharedPhotos.empty").size(), 1);
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("sharedPhotos.refresh")), nullptr) << "embedded";
        if (entry.answer.status == 204)
            save(&view, QStringLiteral("settings-shared-photos-empty"));
    }
}

} // namespace
} // namespace palvine
