#include "PalvineMac/Chat/MacRoomNotices.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "tests/support/ViewHarness.h"

#include <QLabel>
#include <QScrollBar>

using namespace palvine;
using namespace palvine::test;

class MacRoomNotices : public ViewHarness {};

TEST_F(MacRoomNotices, TheSlotIsAsTallAsItsContentUpToItsMaximumAndScrollsBeyond)
{
    struct Case {
        const char* name;
        double maximum;
        int height;
        bool scrolls;
    };
    for (const Case& c : {Case{"room to spare", 120, 80, false}, Case{"capped", 50, 50, true}}) {
        auto* content = new QWidget;
        content->setFixedHeight(80);
        MacRoomNoticeSlot slot(c.maximum, content);
        show(&slot, QSize(300, 200));
        settle();
        EXPECT_EQ(slot.height(), c.height) << c.name;
        EXPECT_EQ(slot.contentHeight(), 80) << c.name;
        EXPECT_EQ(slot.verticalScrollBar()->maximum() > 0, c.scrolls) << c.name;
    }
}

TEST_F(MacRoomNotices, TheWaitingNoticeSaysWhatItWaitsFor)
{
    MacRoomWaitingNotice notice;
    show(&notice);
    auto* text = notice.findChild<QLabel*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), NativeCopy::text("shell.received_waiting_for_the_next_transition", NativeCopy::locale()));
    EXPECT_GE(notice.height(), 32);
    save(&notice, QStringLiteral("room-waiting-notice"));
}
