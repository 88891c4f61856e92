#include "tests/PalvineMac/RoomView/RoomViewFixture.h"
#include "tools/localservice/core/Fixtures.h"
#include "tools/localservice/core/Routes.h"

#include <QSignalSpy>
#include <QTest>

using namespace palvine;
using namespace palvine::test;

TEST_F(RoomViewTest, TheIdleClipPlaysOnTheStageAndATouchOnTheHeadReachesTheEngine)
{
    serveFilm();
    open();
    RoomView* view = room(first);
    EXPECT_TRUE(view->ownsPlayback()) << "the first window on screen holds the companion";
    ASSERT_TRUE(spinUntil([&] { return core->current() >= 0; }, 20000)) << "the idle clip never showed" << [&] {
        QStringList paths;
        for (const auto& r : service().requests())
            paths << QString::fromUtf8(r.method + ' ' + r.path);
        return paths.join(u'\n').toStdString() + " status " + core->statusText().toStdString();
    }();
    Views::settle();
    EXPECT_EQ(core->currentKind(), QStringLiteral("idle"));
    EXPECT_FALSE(view->showsBackdrop()) << "the video shows through";
    const QColor middle = Views::pixel(view, QPoint(view->width() / 2, view->height() / 4));
    EXPECT_GT(middle.blue(), 150) << "the clip's blue fills the stage";
    EXPECT_LT(middle.red(), 80);
    Views::save(view, QStringLiteral("room-view-idle"));

    ASSERT_TRUE(view->touchEnabled());
    QSignalSpy answered(view, &RoomView::touchAnswered);
    auto* touch = view->findChild<RoomTouchLayer*>();
    // The head zone's middle: u 0.5, v 0.15 of the picture, which fills the stage at 16:9.
    const QPoint head(view->width() / 2, int(view->height() * 0.15));
    QTest::mouseClick(touch, Qt::LeftButton, {}, head);
    ASSERT_TRUE(spinUntil([&] { return !answered.isEmpty(); }, 10000)) << "the touch was never answered";
    ASSERT_TRUE(spinUntil([&] {
        for (const auto& request : requestsTo(QStringLiteral("/state"), "PATCH")) {
            if (bodyOf(request).value("touch_zones_total").toObject().value("head").toInt() == 1)
                return true;
        }
        return false;
    })) << "the engine saved no head touch";
}

TEST_F(RoomViewTest, WithoutClipsTheBackdropCoversTheStageAndNothingTakesATouch)
{
    serveDetailAtCurrentRevision();
    open();
    RoomView* view = room(first);
    Views::settle();
    EXPECT_TRUE(view->showsBackdrop());
    EXPECT_FALSE(view->touchEnabled());
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("room.backdrop")), nullptr);
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("room.welcome")), nullptr);
    Views::save(view, QStringLiteral("room-view-backdrop"));
    EXPECT_FALSE(view->showsArrival());

    // While the companion arrives its picture covers the room; the backdrop waits underneath.
    CompanionArrival& arrival = core->arrival();
    arrival.begin(QStringLiteral("user-1"), *model->selectedID(), arrival.epoch() + 1, QStringLiteral("dog"), false);
    ASSERT_EQ(arrival.phase(), CompanionArrival::Phase::waiting);
    Views::settle();
    EXPECT_TRUE(view->showsArrival());
    EXPECT_FALSE(view->showsBackdrop());
    Views::save(view, QStringLiteral("room-view-arrival"));
    arrival.reveal(arrival.epoch());
    EXPECT_TRUE(view->showsArrival()) << "the picture fades out while revealing";
    EXPECT_TRUE(view->showsBackdrop());
    arrival.finish(arrival.epoch());
    Views::settle();
    EXPECT_FALSE(view->showsArrival());
    EXPECT_TRUE(view->showsBackdrop());
}

TEST_F(RoomViewTest, OnlyTheWindowThatHoldsTheCompanionSendsAndATypedDraftIsKept)
{
    serveDetailAtCurrentRevision();
    open();
    const QString pet = *model->selectedID();
    RoomView* owner = room(first);
    RoomView* other = room(second);
    ASSERT_TRUE(owner->ownsPlayback());
    ASSERT_FALSE(other->ownsPlayback()) << "a second window leaves the companion where it is";

    struct Case {
        const char* name;
        RoomView* view;
        MacWindowContext* context;
        QString draft;
        QString typedMeanwhile; // replaces the draft while the turn is on its way; empty for none
        std::optional<QString> sent;
        QString draftAfter;
        bool blocked;
    };
    const QList<Case> cases = {
        {"another window holds it", other, &second, QStringLiteral("hi"), {}, std::nullopt, QStringLiteral("hi"), true},
        {"white space only", owner, &first, QStringLiteral("  \n"), {}, std::nullopt, QStringLiteral("  \n"), false},
        {"trimmed and cleared",
         owner,
         &first,
         QStringLiteral("  Hello there\n"),
         {},
         QStringLiteral("Hello there"),
         QString(),
         false},
        {"typed meanwhile", owner, &first, QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("One"),
         QStringLiteral("Two"), false},
    };
    for (const Case& c : cases) {
        service().clearRequests();
        c.context->setDraft(pet, c.draft);
        Views::settle();
        if (c.view == owner && !c.draft.trimmed().isEmpty()) {
            EXPECT_TRUE(c.view->conversation()->sendButton()->isEnabled()) << c.name;
        }
        c.view->submitDraft();
        if (!c.typedMeanwhile.isEmpty())
            c.context->setDraft(pet, c.typedMeanwhile);
        if (c.sent) {
            ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/turns"), "POST").isEmpty(); })) << c.name;
            EXPECT_TRUE(QString::fromUtf8(requestsTo(QStringLiteral("/turns"), "POST").first().body).contains(*c.sent))
                << c.name;
            ASSERT_TRUE(spinUntil([&] { return !model->sending(); })) << c.name;
            Views::settle();
        } else {
            Views::settle();
            EXPECT_TRUE(requestsTo(QStringLiteral("/turns"), "POST").isEmpty()) << c.name;
        }
        EXPECT_EQ(c.context->draft(pet), c.draftAfter) << c.name;
        EXPECT_EQ(c.view->sendBlocked(), c.blocked) << c.name;
    }
    EXPECT_FALSE(other->conversation()->field()->isEnabled()) << "the field of a window without the companion";

    // Closing the owning window gives the companion back; closing the other one gives back nothing.
    other->hide();
    EXPECT_TRUE(owner->ownsPlayback());
    owner->hide();
    EXPECT_FALSE(core->owner().has_value());
}

TEST_F(RoomViewTest, TheConversationFieldSendsWithReturnAndShowsTheWindowsDraft)
{
    serveDetailAtCurrentRevision();
    open();
    const QString pet = *model->selectedID();
    RoomView* view = room(first);
    RoomConversation* conversation = view->conversation();
    conversation->setParent(nullptr);
    Views::show(conversation, QSize(360, 520));
    first.setDraft(pet, QStringLiteral("Typed elsewhere"));
    EXPECT_EQ(conversation->field()->text(), QStringLiteral("Typed elsewhere"));
    conversation->field()->clear();
    QTest::keyClicks(conversation->field(), QStringLiteral("Good night"));
    EXPECT_EQ(first.draft(pet), QStringLiteral("Good night"));
    Views::save(conversation, QStringLiteral("room-conversation"));
    QTest::keyClick(conversation->field(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !requestsTo(QStringLiteral("/turns"), "POST").isEmpty(); }));
    ASSERT_TRUE(spinUntil([&] { return first.draft(pet).isEmpty(); })) << "a sent draft is cleared";
    conversation->setParent(view);
}

TEST_F(RoomViewTest, TheStockCompanionsFilmPlaysItsIdleLoop)
{
    localservice::installFilmPack(service(), localservice::Fixtures::defaultFolder());
    open();
    RoomView* view = room(first, QSize(640, 360));
    ASSERT_TRUE(spinUntil([&] { return core->current() >= 0; }, 20000))
        << "the idle clip never showed: " << core->statusText().toStdString() << [&] {
               QStringList paths;
               for (const auto& r : service().requests())
                   paths << QString::fromUtf8(r.method + ' ' + r.path);
               return paths.join(u' ').toStdString();
           }();
    Views::settle();
    EXPECT_EQ(core->currentKind(), QStringLiteral("idle"));
    EXPECT_FALSE(view->showsBackdrop());
    EXPECT_FALSE(view->stageBusy()) << "at rest on the idle loop";
    // The companion's round body sits in the middle of the filmed room.
    const QColor body = Views::pixel(view, QPoint(view->width() / 2, int(view->height() * 0.6)));
    EXPECT_GT(body.red(), 200) << body.name().toStdString();
    Views::save(view, QStringLiteral("room-view-film"));
}
