#include "PalvineModels/Desktop/DesktopBubbleQueue.h"

#include <algorithm>

namespace palvine {

namespace {

using Kind = DesktopBubbleQueue::Kind;

bool pausesWhileHovered(Kind kind)
{
    return kind == Kind::message || kind == Kind::localLine || kind == Kind::goodnight;
}

double elapsedSince(std::optional<DesktopDate> tick, DesktopDate now)
{
    return std::max(now - tick.value_or(now), 0.0);
}

} // namespace

std::optional<DesktopBubbleQueue::Kind> DesktopBubbleQueue::kind(int rawValue)
{
    if (rawValue < 0 || rawValue > 4)
        return std::nullopt;
    return Kind(rawValue);
}

bool DesktopBubbleQueue::showsBefore(const Item& a, const Item& b)
{
    if (a.kind != b.kind)
        return int(a.kind) < int(b.kind);
    if (a.date != b.date)
        return a.date > b.date;
    return a.id > b.id;
}

QList<DesktopBubbleQueue::Item> DesktopBubbleQueue::sorted(QList<Item> items)
{
    std::stable_sort(items.begin(), items.end(), showsBefore);
    return items;
}

void DesktopBubbleQueue::removeID(QList<Item>& items, const QString& id)
{
    items.removeIf([&](const Item& item) { return item.id == id; });
}

bool DesktopBubbleQueue::canShow(const Item& item, const Environment& environment, DesktopDate now) const
{
    const Environment& e = environment;
    if (item.userRequestedReminder)
        return e.available && !e.walking && !e.resting;
    if (!e.proactiveChatterAllowed && item.kind != Kind::reminder)
        return false;
    if (e.proactiveChatterAllowed && item.kind == Kind::goodnight)
        return e.available && e.goodnightAllowed && (!e.walking || e.walkerPaused);
    if (!e.available || !e.speakingAllowed || (e.walking && !e.walkerPaused))
        return false;
    if ((item.kind == Kind::localLine || item.kind == Kind::breakReminder) && !e.localLinesAllowed)
        return false;
    switch (item.kind) {
    case Kind::breakReminder:
        return !e.walking && !e.resting;
    case Kind::reminder:
    case Kind::localLine:
        return true;
    case Kind::message:
        if (e.resting)
            return false;
        if (m_shownIDs.contains(item.id))
            return true;
        if (!e.messagesAllowed)
            return false;
        return !m_lastMessageAt || now - *m_lastMessageAt >= messageSpacing;
    case Kind::goodnight:
        // Reached only while chatter is off, where the goodnight offer waits.
        return false;
    }
    return false;
}

void DesktopBubbleQueue::clearActive()
{
    m_active.reset();
    m_remaining.reset();
    m_hovered = false;
    m_holdsWalk = false;
}

void DesktopBubbleQueue::enqueue(const Item& item)
{
    if (contains(item.id) || (m_active && m_active->id == item.id))
        return;
    m_pending.append(item);
}

bool DesktopBubbleQueue::contains(const QString& id) const
{
    const auto has = [&](const QList<Item>& items) {
        return std::any_of(items.begin(), items.end(), [&](const Item& item) { return item.id == id; });
    };
    return m_shownIDs.contains(id) || m_acknowledged.contains(id) || has(m_pending) || has(m_folded);
}

void DesktopBubbleQueue::advance(DesktopDate now, const Environment& environment)
{
    const double elapsed = elapsedSince(m_lastTick, now);
    m_lastTick = now;

    if (m_active && canShow(*m_active, environment, now)) {
        const Item active = *m_active;
        const auto preempting = std::find_if(m_pending.begin(), m_pending.end(), [&](const Item& item) {
            return int(item.kind) < int(active.kind) && canShow(item, environment, now);
        });
        if (preempting != m_pending.end()) {
            if (active.kind == Kind::message)
                m_folded.append(active);
            else
                m_pending.append(active);
            clearActive();
        } else if (!m_remaining) {
            return;
        } else if (m_hovered && pausesWhileHovered(active.kind)) {
            return;
        } else {
            *m_remaining -= elapsed;
            if (*m_remaining <= 0) {
                m_folded.append(active);
                clearActive();
            }
        }
    } else if (m_active) {
        const Item active = *m_active;
        const bool folds = environment.speakingAllowed && active.kind != Kind::goodnight &&
                           active.kind != Kind::breakReminder &&
                           !(active.kind == Kind::localLine && !environment.localLinesAllowed);
        if (folds)
            m_folded.append(active);
        else
            m_pending.append(active);
        clearActive();
    }

    if (m_active)
        return;
    const QList<Item> order = sorted(m_pending);
    const auto next =
        std::find_if(order.begin(), order.end(), [&](const Item& item) { return canShow(item, environment, now); });
    if (next == order.end())
        return;
    const Item item = *next;
    removeID(m_pending, item.id);
    const bool firstShowing = !m_shownIDs.contains(item.id);
    m_shownIDs.insert(item.id);
    m_active = item;
    switch (item.kind) {
    case Kind::reminder:
        m_remaining = reminderShown;
        break;
    case Kind::breakReminder:
        m_remaining.reset();
        break;
    default:
        m_remaining = briefShown;
        break;
    }
    m_hovered = false;
    m_holdsWalk = environment.walking;
    if (item.kind == Kind::message && firstShowing)
        m_lastMessageAt = now;
}

bool DesktopBubbleQueue::needsBreakWalkExit(const Environment& environment, DesktopDate now) const
{
    if (m_active)
        return false;
    const Environment& e = environment;
    const bool pausedWalk = e.available && e.walking && e.walkerPaused && !e.resting;
    if (pausedWalk &&
        std::any_of(m_pending.begin(), m_pending.end(), [](const Item& item) { return item.userRequestedReminder; }))
        return true;
    if (pausedWalk && e.speakingAllowed && e.localLinesAllowed) {
        for (const Item& item : sorted(m_pending)) {
            if (item.kind != Kind::message || canShow(item, environment, now))
                return item.kind == Kind::breakReminder;
        }
    }
    return false;
}

void DesktopBubbleQueue::setHovered(bool hovered, DesktopDate now)
{
    if (m_remaining && !(m_hovered && m_active && pausesWhileHovered(m_active->kind)))
        *m_remaining -= elapsedSince(m_lastTick, now);
    m_lastTick = now;
    m_hovered = hovered;
}

std::optional<DesktopBubbleQueue::Item> DesktopBubbleQueue::acknowledge()
{
    const std::optional<Item> item = m_active;
    if (item)
        m_acknowledged.insert(item->id);
    clearActive();
    return item;
}

void DesktopBubbleQueue::removeBreak(bool preservingOwnerReminder)
{
    const auto removes = [&](const Item& item) {
        return item.kind == Kind::breakReminder && !(preservingOwnerReminder && item.userRequestedReminder);
    };
    m_pending.removeIf(removes);
    if (m_active && removes(*m_active)) {
        m_acknowledged.insert(m_active->id);
        clearActive();
    }
}

void DesktopBubbleQueue::reopen()
{
    if (m_active)
        return;
    const QList<Item> order = sorted(m_folded);
    if (order.isEmpty())
        return;
    const Item first = order.first();
    removeID(m_folded, first.id);
    m_pending.append(first);
}

bool DesktopBubbleQueue::isExpiredLocal(const Item& item, DesktopDate before)
{
    return (item.id.startsWith(QLatin1String("local-")) || item.kind == Kind::goodnight) && item.date < before;
}

void DesktopBubbleQueue::expireLocal(DesktopDate before)
{
    const auto expired = [&](const Item& item) { return isExpiredLocal(item, before); };
    m_pending.removeIf(expired);
    m_folded.removeIf(expired);
    if (m_active && expired(*m_active))
        clearActive();
}

void DesktopBubbleQueue::reconcileUnread(const QSet<QString>& unread, bool complete)
{
    if (!complete)
        return;
    QList<Item> items = m_pending + m_folded;
    if (m_active)
        items.append(*m_active);
    for (const Item& item : std::as_const(items)) {
        if (item.kind == Kind::breakReminder || item.kind == Kind::localLine || item.kind == Kind::goodnight)
            continue;
        if (!unread.contains(item.id))
            retire(item.id);
    }
}

void DesktopBubbleQueue::retire(const QString& id)
{
    removeID(m_pending, id);
    removeID(m_folded, id);
    m_acknowledged.insert(id);
    if (m_active && m_active->id == id)
        clearActive();
}

QString DesktopBubbleQueue::displayLine(const QString& line, const QString& name)
{
    const QString prefix = name + QStringLiteral(": ");
    if (!name.isEmpty() && line.startsWith(prefix))
        return line.mid(prefix.size());
    return line;
}

bool DesktopBubbleQueue::hasReminderBadge() const
{
    return std::any_of(m_folded.begin(), m_folded.end(), [](const Item& item) { return item.kind == Kind::reminder; });
}

} // namespace palvine
