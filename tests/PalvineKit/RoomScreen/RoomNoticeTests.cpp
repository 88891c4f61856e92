#include "PalvineKit/RoomScreen/NativeRoomNotice.h"
#include "PalvineKit/RoomScreen/NativeRoomToast.h"
#include "PalvineKit/ViewKit/NativeButton.h"
#include "PalvineKit/ViewKit/NativeCompanionBoard.h"
#include "PalvineKit/ViewKit/NativeText.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ViewHarness.h"

#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

// The notice's time runs on a manual clock the test moves.
class RoomNoticeTest : public test::ViewHarness {
protected:
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

    void SetUp() override
    {
        ViewHarness::SetUp();
        Clock::setShared(clock);
    }
    void TearDown() override
    {
        Clock::setShared(nullptr);
        ViewHarness::TearDown();
    }
    void advance(std::chrono::milliseconds step)
    {
        clock->advance(step);
        test::settle(0);
    }
};

TEST_F(RoomNoticeTest, HidesEightSecondsAfterItsLatestMessageOrWhenClosed)
{
    struct Step {
        enum { wait, message, close } kind;
        std::chrono::milliseconds time;
        const char* text;
        bool shown;
    };
    const std::pair<const char*, std::vector<Step>> scripts[] = {
        {"left alone", {{Step::wait, 7999ms, nullptr, true}, {Step::wait, 1ms, nullptr, false}}},
        {"changed at second 5",
         {{Step::wait, 5s, nullptr, true},
          {Step::message, 0ms, "second", true},
          {Step::wait, 7s, nullptr, true},
          {Step::wait, 1s, nullptr, false}}},
        {"closed, then the old time runs out",
         {{Step::wait, 2s, nullptr, true},
          {Step::close, 0ms, nullptr, false},
          {Step::wait, 10s, nullptr, false},
          {Step::message, 0ms, "again", true},
          {Step::wait, 7s, nullptr, true},
          {Step::wait, 1s, nullptr, false}}},
        {"the same message does not show it again",
         {{Step::wait, 8s, nullptr, false}, {Step::message, 0ms, "first", false}}},
    };
    for (const auto& [name, steps] : scripts) {
        SCOPED_TRACE(name);
        NativeRoomNotice notice(QStringLiteral("first"), true);
        show(&notice, QSize(400, 80));
        int index = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(index++);
            if (step.kind == Step::wait)
                advance(step.time);
            else if (step.kind == Step::message)
                notice.setMessage(QString::fromUtf8(step.text));
            else
                click(notice.closeButton());
            EXPECT_EQ(notice.shown(), step.shown);
            EXPECT_EQ(notice.surface()->isVisible(), step.shown);
        }
    }
}

TEST_F(RoomNoticeTest, HiddenTakesNoSpaceAndANewNoticeStartsShown)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* notice = new NativeRoomNotice(QStringLiteral("The gift found no place"), true);
    column->addWidget(notice);
    column->addStretch();
    show(&host, QSize(400, 200));
    EXPECT_GT(notice->height(), 20);
    click(notice->closeButton());
    settle();
    EXPECT_EQ(notice->sizeHint().height(), 0);
    delete notice;
    NativeRoomNotice fresh(QStringLiteral("Another"), false);
    EXPECT_TRUE(fresh.shown());
}

TEST_F(RoomNoticeTest, SurfacesAndWrapping)
{
    const QString longText = QStringLiteral("This room has no free spot for the teapot, the lantern and the little "
                                            "wooden fox, so they wait in the gift box until you move something.");
    struct Case {
        bool porcelain;
        QString message;
        const char* shot;
    };
    const Case cases[] = {
        {true, QStringLiteral("The gift found no place."), "room-notice-toast"},
        {true, longText, "room-notice-toast-long"},
        {false, QStringLiteral("Saved"), "room-notice-capsule"},
        {true, QString(), "room-notice-empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        NativeRoomNotice notice(c.message, c.porcelain);
        show(&notice, QSize(900, 300));
        notice.adjustSize();
        settle();
        save(&notice, QString::fromLatin1(c.shot));
        auto* message = find<NativeText>(&notice, QStringLiteral("room.notice.message"));
        EXPECT_EQ(message->text(), c.message);
        EXPECT_EQ(notice.closeButton()->accessibleName(), QStringLiteral("Done"));
        EXPECT_GE(notice.closeButton()->width(), 28);
        EXPECT_GE(notice.closeButton()->height(), 28);
        if (c.porcelain) {
            auto* toast = qobject_cast<NativeRoomToast*>(notice.surface());
            ASSERT_TRUE(toast);
            EXPECT_EQ(toast->objectName(), QStringLiteral("room.toast"));
            EXPECT_LE(toast->surfaceRect().width(), NativeRoomToast::widthLimit);
            // Wrapped text is shown whole and the close button stays centred on the row.
            EXPECT_GE(message->height(), message->heightForWidth(message->width()));
            const QRect row = message->parentWidget()->rect();
            EXPECT_NEAR(notice.closeButton()->geometry().center().y(), row.center().y(), 1);
        } else {
            EXPECT_TRUE(qobject_cast<RoomChromeCapsule*>(notice.surface()));
            EXPECT_GE(notice.surface()->height(), 36);
        }
    }
}

} // namespace
} // namespace palvine
