#include "PalvineMac/RoomView/RoomPlayback.h"
#include "PalvineMac/Shell/WindowDragArea.h"
#include "PalvineMac/Shell/WindowVisibilityProbe.h"
#include "PalvineMedia/Playback/CompanionPlaybackCore.h"
#include "Platform/DesktopSessionEvents.h"

#include <QApplication>
#include <QDBusConnection>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace palvine {

namespace {

// A widget that notes the presses that reach it.
class Behind : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

bool settled(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 2000);
}

} // namespace

TEST(WindowDragAreaTest, APressIsTakenByTheAreaAndNeverReachesWhatIsBehind)
{
    Behind window;
    auto* area = new WindowDragArea(&window);
    area->setGeometry(0, 0, 100, 40);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(window.presses, 0);
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(window.presses, 1);
}

TEST(WindowVisibilityProbeTest, PlaybackFollowsTheWindowAndTheSessionOnlyForItsOwner)
{
    auto core = RoomPlayback::makeCore([] { return std::shared_ptr<CompanionPlaybackPlanning>(); });
    // Without buses the session has no signals of its own; its slots are driven as the buses would.
    DesktopSessionEvents session(QDBusConnection(QStringLiteral("none")), QDBusConnection(QStringLiteral("none")));
    auto window = std::make_unique<QWidget>();
    auto* anchor = new QWidget(window.get());
    window->resize(200, 100);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QUuid id = QUuid::createUuid();
    core->claim(id, true);
    WindowVisibilityProbe probe(anchor, id, core, &session);
    EXPECT_FALSE(core->isSuspended()) << "a visible window plays at once";
    EXPECT_EQ(probe.observations(), 5);

    probe.setBlocked(true);
    EXPECT_TRUE(core->isSuspended());
    probe.setBlocked(false);
    EXPECT_FALSE(core->isSuspended());

    QMetaObject::invokeMethod(&session, "onPrepareForSleep", Q_ARG(bool, true));
    EXPECT_TRUE(settled([&] { return core->isSuspended(); }));
    QMetaObject::invokeMethod(&session, "onPrepareForSleep", Q_ARG(bool, false));
    EXPECT_TRUE(settled([&] { return !core->isSuspended(); }));

    window->showMinimized();
    EXPECT_TRUE(settled([&] { return core->isSuspended(); }));
    window->showNormal();
    EXPECT_TRUE(settled([&] { return !core->isSuspended(); }));

    // Another owner's playback is never touched.
    const QUuid other = QUuid::createUuid();
    core->claim(other, false);
    window->hide();
    QTest::qWait(20);
    EXPECT_FALSE(core->isSuspended());
    window->show();
    core->claim(id, false);

    // Closing gives up the ownership and ends every observation; later notices do nothing.
    window->close();
    EXPECT_FALSE(core->owner().has_value());
    EXPECT_EQ(probe.observations(), 0);
    core->claim(id, false);
    QMetaObject::invokeMethod(&session, "onPrepareForSleep", Q_ARG(bool, true));
    QTest::qWait(20);
    EXPECT_FALSE(core->isSuspended());
}

} // namespace palvine
