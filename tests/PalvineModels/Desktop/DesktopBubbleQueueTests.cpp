#include "PalvineModels/Desktop/DesktopBubbleQueue.h"

#include <gtest/gtest.h>

using namespace palvine;
using Queue = DesktopBubbleQueue;
using Kind = Queue::Kind;

namespace {

const DesktopDate t0 = 100000;

Queue::Item item(const QString& id, Kind kind, DesktopDate date = t0)
{
    return Queue::Item{id, kind, "text of " + id, date, false};
}

Queue::Environment open()
{
    return Queue::Environment{true, false, false, false, true, true, true, true, true};
}

QString activeID(const Queue& queue)
{
    return queue.active() ? queue.active()->id : QString();
}

} // namespace

TEST(DesktopBubbleQueue, KnownIdentifiersAreNeverQueuedAgain)
{
    Queue queue;
    queue.enqueue(item("notice-1", Kind::message));
    queue.enqueue(item("notice-2", Kind::message));
    queue.advance(t0, open());
    ASSERT_EQ(activeID(queue), "notice-2");
    queue.advance(t0 + 8, open()); // folded
    queue.enqueue(item("notice-3", Kind::message));
    queue.retire("notice-3");
    const Queue before = queue;
    for (const QString id : {"notice-1", "notice-2", "notice-3"}) {
        queue.enqueue(item(id, Kind::message));
        EXPECT_EQ(queue, before) << id.toStdString();
        EXPECT_TRUE(queue.contains(id));
    }
    EXPECT_EQ(Queue::kind(2), Kind::breakReminder);
    EXPECT_FALSE(Queue::kind(5));
}

TEST(DesktopBubbleQueue, PriorityPreemptionAndFolding)
{
    Queue queue;
    queue.enqueue(item("notice-a", Kind::message));
    queue.enqueue(item("notice-reminder-x", Kind::reminder));
    queue.advance(t0, open());
    EXPECT_EQ(activeID(queue), "notice-reminder-x");
    queue.advance(t0 + 599, open());
    EXPECT_EQ(activeID(queue), "notice-reminder-x");
    queue.advance(t0 + 600, open());
    EXPECT_EQ(activeID(queue), "notice-a");
    EXPECT_TRUE(queue.hasReminderBadge());

    // A reminder pushes a message into the badge and shows in the same call.
    queue.enqueue(item("notice-reminder-y", Kind::reminder));
    queue.advance(t0 + 601, open());
    EXPECT_EQ(activeID(queue), "notice-reminder-y");
    EXPECT_TRUE(queue.hasBadge());

    // A message pushes a local line back to the waiting list, not into the badge.
    Queue lines;
    lines.enqueue(item("local-1", Kind::localLine));
    lines.advance(t0, open());
    lines.enqueue(item("notice-b", Kind::message));
    lines.advance(t0 + 1, open());
    EXPECT_EQ(activeID(lines), "notice-b");
    EXPECT_FALSE(lines.hasBadge());
    lines.advance(t0 + 9, open());
    EXPECT_EQ(activeID(lines), "local-1");
}

TEST(DesktopBubbleQueue, MessagesAreSpacedButReopenedOnesShowAtOnce)
{
    Queue queue;
    queue.enqueue(item("notice-1", Kind::message));
    queue.advance(t0, open());
    EXPECT_EQ(queue.lastMessageAt(), t0);
    queue.enqueue(item("notice-2", Kind::message));
    queue.advance(t0 + 8, open());
    EXPECT_FALSE(queue.active());
    queue.advance(t0 + 1799, open());
    EXPECT_FALSE(queue.active());

    Queue::Environment noMessages = open();
    noMessages.messagesAllowed = false;
    queue.reopen();
    queue.advance(t0 + 1799.5, noMessages);
    EXPECT_EQ(activeID(queue), "notice-1");
    EXPECT_EQ(queue.lastMessageAt(), t0);
    queue.advance(t0 + 1808, open());
    queue.advance(t0 + 1808.5, open());
    EXPECT_EQ(activeID(queue), "notice-2");
}

TEST(DesktopBubbleQueue, HoverPausesBriefBubblesOnlyAndTimeNeverRunsBackwards)
{
    Queue queue;
    queue.enqueue(item("notice-1", Kind::message));
    queue.advance(t0, open());
    queue.setHovered(true, t0 + 2);
    queue.advance(t0 + 100, open());
    EXPECT_EQ(activeID(queue), "notice-1");
    queue.setHovered(false, t0 + 100);
    queue.advance(t0 + 105, open());
    EXPECT_EQ(activeID(queue), "notice-1");
    queue.advance(t0 + 50, open()); // backwards: no time passes
    EXPECT_EQ(activeID(queue), "notice-1");
    queue.advance(t0 + 56, open());
    EXPECT_FALSE(queue.active());

    Queue reminders;
    reminders.enqueue(item("notice-reminder-1", Kind::reminder));
    reminders.advance(t0, open());
    reminders.setHovered(true, t0 + 1);
    reminders.advance(t0 + 600, open());
    EXPECT_FALSE(reminders.active());
}

TEST(DesktopBubbleQueue, EligibilityByEnvironment)
{
    struct Case {
        const char* name;
        Queue::Item item;
        std::function<void(Queue::Environment&)> change;
        bool shown;
    };
    Queue::Item owner = item("work-1", Kind::breakReminder);
    owner.userRequestedReminder = true;
    const Case cases[] = {
        {"chatter off keeps goodnight", item("g", Kind::goodnight), [](auto& e) { e.proactiveChatterAllowed = false; },
         false},
        {"chatter off lets reminders", item("notice-reminder-1", Kind::reminder),
         [](auto& e) { e.proactiveChatterAllowed = false; }, true},
        {"owner's break without speaking", owner,
         [](auto& e) {
             e.speakingAllowed = false;
             e.localLinesAllowed = false;
         },
         true},
        {"owner's break while walking", owner, [](auto& e) { e.walking = true; }, false},
        {"owner's break while resting", owner, [](auto& e) { e.resting = true; }, false},
        {"goodnight without speaking", item("g", Kind::goodnight), [](auto& e) { e.speakingAllowed = false; }, true},
        {"goodnight while walking", item("g", Kind::goodnight), [](auto& e) { e.walking = true; }, false},
        {"goodnight on a paused walk", item("g", Kind::goodnight),
         [](auto& e) {
             e.walking = true;
             e.walkerPaused = true;
         },
         true},
        {"local line without local lines", item("local-1", Kind::localLine),
         [](auto& e) { e.localLinesAllowed = false; }, false},
        {"message while resting", item("notice-1", Kind::message), [](auto& e) { e.resting = true; }, false},
        {"message unavailable", item("notice-1", Kind::message), [](auto& e) { e.available = false; }, false},
    };
    for (const Case& c : cases) {
        Queue queue;
        queue.enqueue(c.item);
        Queue::Environment environment = open();
        c.change(environment);
        queue.advance(t0, environment);
        EXPECT_EQ(queue.active().has_value(), c.shown) << c.name;
    }
}

TEST(DesktopBubbleQueue, BreakRemindersNeverFoldAndTheWalkStopsForThem)
{
    Queue queue;
    Queue::Item owner = item("work-1", Kind::breakReminder);
    owner.userRequestedReminder = true;
    queue.enqueue(owner);
    Queue::Environment pausedWalk = open();
    pausedWalk.walking = true;
    pausedWalk.walkerPaused = true;
    EXPECT_TRUE(queue.needsBreakWalkExit(pausedWalk, t0));
    Queue::Environment walking = pausedWalk;
    walking.walkerPaused = false;
    EXPECT_FALSE(queue.needsBreakWalkExit(walking, t0));

    queue.advance(t0, open());
    EXPECT_EQ(activeID(queue), "work-1");
    EXPECT_FALSE(queue.needsBreakWalkExit(pausedWalk, t0));
    queue.advance(t0 + 10000, open());
    EXPECT_EQ(activeID(queue), "work-1");
    Queue::Environment resting = open();
    resting.resting = true;
    queue.advance(t0 + 10001, resting);
    EXPECT_FALSE(queue.active());
    EXPECT_FALSE(queue.hasBadge());

    queue.removeBreak(true);
    queue.advance(t0 + 10002, open());
    EXPECT_EQ(activeID(queue), "work-1");
    queue.removeBreak(false);
    EXPECT_FALSE(queue.active());
    EXPECT_TRUE(queue.contains("work-1"));
}

TEST(DesktopBubbleQueue, ReconcileExpireAndDisplayLine)
{
    Queue queue;
    queue.enqueue(item("notice-1", Kind::message));
    queue.enqueue(item("notice-reminder-1", Kind::reminder));
    queue.enqueue(item("local-old", Kind::localLine, t0 - 90000));
    queue.enqueue(item("goodnight-old", Kind::goodnight, t0 - 90000));
    queue.enqueue(item("notice-reminder-old", Kind::reminder, t0 - 90000));
    queue.enqueue(item("local-new", Kind::localLine, t0));

    const Queue before = queue;
    queue.reconcileUnread({}, false);
    EXPECT_EQ(queue, before);

    queue.expireLocal(t0 - 3600);
    EXPECT_TRUE(queue.contains("notice-reminder-old"));
    EXPECT_FALSE(queue.contains("local-old"));
    EXPECT_FALSE(queue.contains("goodnight-old"));

    queue.reconcileUnread({"notice-1"}, true);
    queue.advance(t0, open());
    EXPECT_EQ(activeID(queue), "notice-1");
    queue.reconcileUnread({}, true);
    EXPECT_FALSE(queue.active());
    queue.advance(t0 + 1, open());
    EXPECT_EQ(activeID(queue), "local-new");

    EXPECT_EQ(Queue::displayLine("Mochi: hello", "Mochi"), "hello");
    EXPECT_EQ(Queue::displayLine("Mochi:hello", "Mochi"), "Mochi:hello");
    EXPECT_EQ(Queue::displayLine(": hello", ""), ": hello");
}
