#include "PalvineMac/MainWindow/MacToolbarPieces.h"
#include "PalvineMac/MainWindow/MacWindowToolbar.h"
#include "tests/support/ViewHarness.h"

#include <QMap>

namespace palvine::test {

class MacWindowToolbarTest : public ViewHarness {};

TEST_F(MacWindowToolbarTest, ControlsFollowTheWindowsStateAsATable)
{
    using Values = MacWindowToolbar::Values;
    Values room;
    room.showsCompanion = true;
    room.showsConversation = true;
    room.playAvailable = true;
    room.toolboxAvailable = true;
    room.desktopAvailable = true;
    Values away = room;
    away.callHome = true;
    away.callHomeTitle = QStringLiteral("Call Mochi home");
    Values preparing = room;
    preparing.showsConversation = false;
    preparing.playAvailable = false;
    preparing.toolboxAvailable = false;
    Values elsewhere = away;
    elsewhere.showsCompanion = false;
    Values noDesktop = room;
    noDesktop.desktopAvailable = false;

    // Each control: absent, or present and enabled or not.
    enum Shown { absent, on, off };
    const QStringList names{QStringLiteral("window.callHome"),     QStringLiteral("window.play"),
                            QStringLiteral("window.rooms"),        QStringLiteral("window.toolbox"),
                            QStringLiteral("window.desktop"),      QStringLiteral("window.events"),
                            QStringLiteral("window.conversation"), QStringLiteral("window.refresh")};
    const QList<std::tuple<const char*, Values, QList<Shown>>> cases = {
        {"room", room, {absent, on, on, on, on, on, on, absent}},
        {"away on a trip", away, {on, on, on, on, on, on, on, absent}},
        {"still preparing", preparing, {absent, off, off, off, on, on, absent, absent}},
        {"another destination", elsewhere, {absent, absent, absent, absent, absent, absent, absent, on}},
        {"no desktop companion", noDesktop, {absent, on, on, on, absent, on, on, absent}},
    };
    for (const auto& [label, values, expected] : cases) {
        MacWindowToolbar toolbar({});
        toolbar.setValues(values);
        show(&toolbar);
        for (qsizetype index = 0; index < names.size(); ++index) {
            MacToolbarButton* control = toolbar.control(names[index]);
            const Shown shown = !control ? absent : control->isEnabled() ? on : off;
            EXPECT_EQ(shown, expected[index]) << label << " " << names[index].toStdString();
        }
    }
}

TEST_F(MacWindowToolbarTest, TheMessagesCountReadsInTheBadgeAndInFull)
{
    MacWindowToolbar::Values values;
    values.showsCompanion = true;
    const QList<std::tuple<int, int, QString>> cases = {
        {0, 0, QStringLiteral("Messages")},
        {1, 1, QStringLiteral("Messages, 1")},
        {150, 150, QStringLiteral("Messages, 150")},
    };
    for (const auto& [unread, badge, accessible] : cases) {
        values.unread = unread;
        MacWindowToolbar toolbar({});
        toolbar.setValues(values);
        MacToolbarButton* events = toolbar.control(QStringLiteral("window.events"));
        ASSERT_NE(events, nullptr);
        EXPECT_EQ(events->badge(), badge);
        EXPECT_EQ(events->accessibleName(), accessible);
    }

    // Compact: symbols only, each at least 34 points square.
    values.compact = true;
    values.unread = 3;
    MacWindowToolbar toolbar({});
    toolbar.setValues(values);
    show(&toolbar);
    MacToolbarButton* events = toolbar.control(QStringLiteral("window.events"));
    EXPECT_GE(events->width(), 34);
    EXPECT_EQ(events->height(), 34);
    EXPECT_LT(events->width(), 80) << "no title in a compact toolbar";

    // Without popover content the messages control runs its action and never looks open.
    int opened = 0;
    MacWindowToolbar::Actions actions;
    actions.events = [&opened] { ++opened; };
    MacWindowToolbar plain(actions);
    values.compact = false;
    plain.setValues(values);
    show(&plain);
    click(plain.control(QStringLiteral("window.events")));
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(plain.eventsPresented());
}

} // namespace palvine::test
