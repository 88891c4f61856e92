#pragma once

#include "PalvineModels/Desktop/DesktopCalendar.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace palvine {

// Which speech bubble the desktop companion shows, for how long, where an item goes when it cannot
// stay, and which items wait as an unread badge. Holds no timer: its owner ticks it.
class DesktopBubbleQueue {
public:
    // The raw value is the priority: lower shows first and may push a higher one aside.
    enum class Kind { reminder = 0, message = 1, breakReminder = 2, localLine = 3, goodnight = 4 };
    static std::optional<Kind> kind(int rawValue);

    struct Item {
        QString id;
        Kind kind = Kind::message;
        QString text;
        DesktopDate date = 0;
        bool userRequestedReminder = false;

        bool operator==(const Item&) const = default;
    };

    struct Environment {
        bool available = false;
        bool walking = false;
        bool walkerPaused = false;
        bool resting = false;
        bool speakingAllowed = false;
        bool localLinesAllowed = false;
        bool goodnightAllowed = false;
        bool proactiveChatterAllowed = true;
        bool messagesAllowed = false;
    };

    static constexpr double reminderShown = 600;
    static constexpr double briefShown = 8;
    static constexpr double messageSpacing = 1800;

    void enqueue(const Item& item);
    bool contains(const QString& id) const;
    void advance(DesktopDate now, const Environment& environment);
    bool needsBreakWalkExit(const Environment& environment, DesktopDate now) const;
    void setHovered(bool hovered, DesktopDate now);
    std::optional<Item> acknowledge();
    void removeBreak(bool preservingOwnerReminder);
    void reopen();
    void expireLocal(DesktopDate before);
    void reconcileUnread(const QSet<QString>& unread, bool complete);
    void retire(const QString& id);

    // The line without a leading "<name>: ".
    static QString displayLine(const QString& line, const QString& name);

    const std::optional<Item>& active() const { return m_active; }
    const QSet<QString>& shownIDs() const { return m_shownIDs; }
    bool holdsWalk() const { return m_holdsWalk; }
    const std::optional<DesktopDate>& lastMessageAt() const { return m_lastMessageAt; }
    bool hasBadge() const { return !m_folded.isEmpty(); }
    bool hasReminderBadge() const;

    bool operator==(const DesktopBubbleQueue&) const = default;

private:
    static bool showsBefore(const Item& a, const Item& b);
    bool canShow(const Item& item, const Environment& environment, DesktopDate now) const;
    void clearActive();
    static bool isExpiredLocal(const Item& item, DesktopDate before);
    static QList<Item> sorted(QList<Item> items);
    static void removeID(QList<Item>& items, const QString& id);

    std::optional<Item> m_active;
    QSet<QString> m_shownIDs;
    bool m_holdsWalk = false;
    QList<Item> m_pending;
    QList<Item> m_folded;
    QSet<QString> m_acknowledged;
    std::optional<DesktopDate> m_lastMessageAt;
    std::optional<DesktopDate> m_lastTick;
    std::optional<double> m_remaining;
    bool m_hovered = false;
};

} // namespace palvine
