#include "PalvineKit/Props/NativeMacRoomPropsView.h"
#include "PalvineKit/Today/NativeMacRoomTodayView.h"
#include "PalvineMac/RoomView/MacInspectorTabs.h"
#include "PalvineMac/RoomView/MacRoomInspector.h"
#include "PalvineMac/RoomView/RoomInspectorPages.h"
#include "tests/PalvineMac/RoomView/RoomViewFixture.h"

#include <QAbstractButton>

using namespace palvine;
using namespace palvine::test;
using Tab = MacWindowContext::InspectorTab;
using Page = MacRoomInspector::Page;

TEST(MacRoomInspectorPages, EachTabShowsItsPageOrFallsBackToTheConversation)
{
    const struct {
        const char* name;
        Tab tab;
        bool listed, selected, moment, today, props;
        Page page;
    } cases[] = {
        {"today", Tab::today, true, true, false, true, true, Page::today},
        {"today, nothing selected", Tab::today, false, false, false, true, true, Page::conversation},
        {"today without its page", Tab::today, true, true, false, false, true, Page::conversation},
        {"props needs only the selection", Tab::props, false, true, false, true, true, Page::props},
        {"props, nothing selected", Tab::props, false, false, false, true, true, Page::conversation},
        {"conversation", Tab::conversation, true, true, false, true, true, Page::conversation},
        {"the selected companion's moment", Tab::conversation, true, true, true, true, true, Page::moment},
        {"a moment where today cannot show", Tab::today, false, false, true, true, true, Page::moment},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MacRoomInspector::pageFor(c.tab, c.listed, c.selected, c.moment, c.today, c.props), c.page) << c.name;
}

TEST_F(RoomViewTest, TheInspectorsTabsSwitchPagesAndAMomentShowsOnlyForItsCompanion)
{
    serveDetailAtCurrentRevision();
    open();
    RoomView* view = room(first);
    auto* inspector = new MacRoomInspector(*model, first, view->conversation());
    const std::unique_ptr<MacRoomInspector> owned(inspector);
    QStringList todayFor;
    inspector->setTodayPage([&](const MacRoomInspector::TodayInputs& inputs) {
        todayFor << inputs.companionID;
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("today.page"));
        return page;
    });
    Views::show(inspector, QSize(360, 560));
    EXPECT_EQ(inspector->width(), 360);
    EXPECT_EQ(inspector->page(), Page::conversation);
    EXPECT_TRUE(view->conversation()->isVisible());

    const auto checkedTabs = [&] {
        int checked = 0;
        for (const MacInspectorTabs::Tab& tab : MacInspectorTabs::tabs())
            checked += inspector->tabs()->button(tab.tab)->isChecked() ? 1 : 0;
        return checked;
    };
    QTest::mouseClick(inspector->tabs()->button(Tab::today), Qt::LeftButton);
    EXPECT_EQ(first.inspectorTab(), Tab::today);
    EXPECT_EQ(inspector->page(), Page::today);
    EXPECT_EQ(todayFor, QStringList{*model->selectedID()});
    EXPECT_FALSE(view->conversation()->isVisible());
    EXPECT_EQ(checkedTabs(), 1);
    QTest::qWait(300); // the thumb's slide
    Views::save(inspector, QStringLiteral("room-inspector-today"));

    // No props page here yet: the tab shows the conversation.
    QTest::mouseClick(inspector->tabs()->button(Tab::props), Qt::LeftButton);
    EXPECT_EQ(first.inspectorTab(), Tab::props);
    EXPECT_EQ(inspector->page(), Page::conversation);
    EXPECT_EQ(checkedTabs(), 1);
    EXPECT_TRUE(inspector->tabs()->button(Tab::props)->isChecked());

    // A moment of another companion waits; one of the selected companion shows until closed.
    first.setInspectorTab(Tab::conversation);
    first.setMomentConversation(JSONValue::decode(R"({"id":"m1","subject":{"id":"s1"}})"));
    first.setMomentConversationPetID(QStringLiteral("pet_other"));
    EXPECT_EQ(inspector->page(), Page::conversation);
    first.setMomentConversationPetID(model->selectedID());
    EXPECT_EQ(inspector->page(), Page::moment);
    QTest::qWait(300);
    Views::save(inspector, QStringLiteral("room-inspector-moment"));
    auto* close = inspector->findChild<QAbstractButton*>(QStringLiteral("inspector.moment.close"));
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(first.momentConversation());
    EXPECT_EQ(first.momentConversationPetID(), model->selectedID()) << "only the moment is cleared";
    EXPECT_EQ(inspector->page(), Page::conversation);

    // The today page's links land in the window's room mailbox, which the room empties.
    QSignalSpy features(view, &RoomView::roomFeatureRequested);
    inspector->openPage(QStringLiteral("goodnight"));
    ASSERT_EQ(features.size(), 1);
    EXPECT_FALSE(first.roomPage());
    view->conversation()->setParent(view);
}

TEST_F(RoomViewTest, TheRoomsInspectorShowsTheTodayAndPropsPagesOfTheSelectedCompanion)
{
    serveDetailAtCurrentRevision();
    open();
    RoomView* view = room(first);
    auto* inspector = new MacRoomInspector(*model, first, view->conversation());
    const std::unique_ptr<MacRoomInspector> owned(inspector);
    fillRoomInspectorPages(*inspector);
    Views::show(inspector, QSize(360, 640));

    QTest::mouseClick(inspector->tabs()->button(Tab::today), Qt::LeftButton);
    ASSERT_EQ(inspector->page(), Page::today);
    auto* today = qobject_cast<NativeMacRoomTodayView*>(inspector->content());
    ASSERT_NE(today, nullptr);
    QTest::qWait(300);
    EXPECT_TRUE(today->isVisible());
    EXPECT_FALSE(view->conversation()->isVisible());
    Views::save(inspector, QStringLiteral("room-inspector-today-page"));

    // The goodnight row goes through the window's room page to the room's feature.
    QSignalSpy features(view, &RoomView::roomFeatureRequested);
    auto* goodnight = today->findChild<QAbstractButton*>(QStringLiteral("inspector.goodnight"));
    ASSERT_NE(goodnight, nullptr);
    QTest::mouseClick(goodnight, Qt::LeftButton);
    ASSERT_EQ(features.size(), 1);
    EXPECT_EQ(features.first().first().toString(), QStringLiteral("goodnight"));

    QTest::mouseClick(inspector->tabs()->button(Tab::props), Qt::LeftButton);
    ASSERT_EQ(inspector->page(), Page::props);
    auto* props = qobject_cast<NativeMacRoomPropsView*>(inspector->content());
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(props->session()->petID(), *model->selectedID());
    QTest::qWait(300);
    EXPECT_TRUE(props->isVisible());
    Views::save(inspector, QStringLiteral("room-inspector-props-page"));

    QTest::mouseClick(inspector->tabs()->button(Tab::conversation), Qt::LeftButton);
    EXPECT_EQ(inspector->page(), Page::conversation);
    EXPECT_EQ(inspector->content(), nullptr) << "the props page outlived its tab";
    EXPECT_TRUE(view->conversation()->isVisible());
    view->conversation()->setParent(view);
}
