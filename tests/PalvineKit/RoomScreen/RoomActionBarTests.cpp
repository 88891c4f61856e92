#include "PalvineKit/RoomScreen/NativePlayPlusPill.h"
#include "PalvineKit/RoomScreen/NativeRoomActionBar.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"
#include "Platform/Async/ManualClock.h"
#include "tests/support/CoroutineDriver.h"
#include "tests/support/ViewHarness.h"

#include <QLabel>

#include <chrono>

using namespace std::chrono_literals;

namespace palvine {
namespace {

using Move = NativeRoomActionBar::Move;

class RoomActionBarTest : public test::ViewHarness {
protected:
    QStringList performed;
    int mores = 0;
    int plays = 0;

    NativeRoomActionBar* bar(QList<Move> moves, int limit, bool showsPlay = true)
    {
        return new NativeRoomActionBar(
            std::move(moves), limit, [this](const QString& id) { performed << id; }, [this] { ++mores; },
            [this] { ++plays; }, showsPlay,
            [](QWidget* parent) {
                auto* microphone = new QLabel(QStringLiteral("mic"), parent);
                microphone->setObjectName(QStringLiteral("test.microphone"));
                microphone->setFixedSize(36, 36);
                return microphone;
            });
    }
    static QList<Move> moves() { return {{"wave", "Wave", true}, {"spin", "Spin", false}, {"sit", "Sit down", true}}; }
    static QStringList shown(NativeRoomActionBar* bar)
    {
        QStringList ids;
        for (const Move& move : moves())
            if (QWidget* button = bar->findChild<QWidget*>(QStringLiteral("room.move.") + move.id);
                button && button->isVisible())
                ids << move.id;
        return ids;
    }
    // The bar width at which the first `count` moves use up the room exactly.
    static int exactWidth(NativeRoomActionBar* bar, int count)
    {
        double total = bar->fixedWidth();
        for (int index = 0; index < count; ++index)
            total += bar->widths().value(moves()[index].id) + NativeRoomActionBar::gap;
        return int(std::ceil(total)) + 16;
    }
};

TEST_F(RoomActionBarTest, FitsMovesInOrderAndCompactsTheFixedControls)
{
    std::unique_ptr<NativeRoomActionBar> wide(bar(moves(), 5));
    show(wide.get(), QSize(720, 56));
    EXPECT_EQ(shown(wide.get()), (QStringList{"wave", "spin", "sit"}));
    EXPECT_FALSE(wide->compact());
    EXPECT_TRUE(find(wide.get(), "room.more")->isVisible());
    EXPECT_TRUE(find(wide.get(), "space.play")->isVisible());
    EXPECT_FALSE(find(wide.get(), "room.move.spin")->isEnabled());
    EXPECT_TRUE(find(wide.get(), "room.move.loading")->isVisible());
    save(wide.get(), QStringLiteral("room-action-bar"));

    click(find(wide.get(), "room.move.wave"));
    click(find(wide.get(), "room.move.spin"));
    click(find(wide.get(), "room.more"));
    click(find(wide.get(), "space.play"));
    EXPECT_EQ(performed, QStringList{"wave"});
    EXPECT_EQ(std::make_pair(mores, plays), std::make_pair(1, 1));

    struct Case {
        const char* name;
        int limit;
        int widthOf; // moves whose exact room sets the width; -1 keeps 720
        int nudge;   // added to that width
        QStringList expected;
    };
    const Case cases[] = {
        {"limit caps the count", 2, -1, 0, {"wave", "spin"}},
        {"limit zero shows none", 0, -1, 0, {}},
        {"a move that ends exactly at the edge shows", 5, 2, 0, {"wave", "spin"}},
        {"one point less stops before it", 5, 2, -1, {"wave"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<NativeRoomActionBar> fitted(bar(moves(), c.limit));
        show(fitted.get(), QSize(720, 56));
        if (c.widthOf >= 0) {
            fitted->resize(exactWidth(fitted.get(), c.widthOf) + c.nudge, 56);
            settle();
        }
        EXPECT_EQ(shown(fitted.get()), c.expected);
    }

    SCOPED_TRACE("too narrow for the full controls: compact forms, and no room for moves");
    std::unique_ptr<NativeRoomActionBar> narrow(bar(moves(), 5));
    show(narrow.get(), QSize(int(narrow->compactFixedWidth()) + 16, 56));
    EXPECT_TRUE(narrow->compact());
    EXPECT_TRUE(find(narrow.get(), "room.more.compact")->isVisible());
    EXPECT_FALSE(find(narrow.get(), "room.more")->isVisible());
    EXPECT_TRUE(find(narrow.get(), "space.play.compact")->isVisible());
    EXPECT_TRUE(shown(narrow.get()).isEmpty());
    save(narrow.get(), QStringLiteral("room-action-bar-compact"));

    narrow->resize(60, 56);
    settle();
    EXPECT_LT(narrow->row()->x(), 0) << "the row keeps its natural width, centred";
    EXPECT_NEAR(narrow->row()->geometry().center().x(), narrow->rect().center().x(), 1);
}

class PlayPlusPillTest : public test::ViewHarness {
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

TEST_F(PlayPlusPillTest, BreathesOncePerStartAndNeverWithReducedMotion)
{
    int clicks = 0;
    NativePlayPlusPill pill(true, [&] { ++clicks; });
    show(&pill);
    EXPECT_TRUE(pill.swell());
    save(&pill, QStringLiteral("room-plus-pill"));
    click(&pill);
    EXPECT_EQ(clicks, 1);
    advance(899ms);
    EXPECT_TRUE(pill.swell());
    advance(1ms);
    EXPECT_FALSE(pill.swell());
    advance(5s);
    EXPECT_FALSE(pill.swell()) << "one breath, not a loop";

    pill.setBreathe(false);
    pill.setBreathe(true);
    EXPECT_TRUE(pill.swell());
    pill.setBreathe(false);
    EXPECT_FALSE(pill.swell()) << "turning it off ends the breath at once";
    advance(2s);
    EXPECT_FALSE(pill.swell());

    ViewEnvironment::shared().setReduceMotion(true);
    pill.setBreathe(true);
    EXPECT_FALSE(pill.swell());
    EXPECT_EQ(pill.drawnScale(), 1.0);
    EXPECT_EQ(pill.objectName(), QStringLiteral("room.plus"));
}

} // namespace
} // namespace palvine
