#pragma once

#include "PalvineModels/Desktop/ActivityEvent.h"
#include "PalvineModels/Desktop/DesktopLineKind.h"
#include "PalvineModels/Desktop/ProactiveAllowance.h"
#include "PalvineModels/Desktop/ProactivityScorer.h"

#include <QList>
#include <optional>

namespace palvine {

// Which moments wait for a line of the desktop companion, and whether one of them should be said now
// and how. Not persisted: starts empty with each launch and each reset of the desktop companion.
class DesktopLifePolicy {
public:
    struct Proposal {
        DesktopLineKind kind = DesktopLineKind::firstUnlockToday;
        ProactivityDecision decision = ProactivityDecision::drop;
        std::optional<ProactiveAllowanceKind> allowance;

        bool operator==(const Proposal&) const = default;
    };

    void receive(const QList<ActivityEvent>& events);
    std::optional<Proposal> proposal(const ProactivityScorer& scorer, const ProactivityContext& context,
                                     std::optional<qint64> greetingRemaining,
                                     std::optional<qint64> breakRemaining) const;
    void complete(const Proposal& proposal);
    void cancelFocus();

    const QList<DesktopLineKind>& pending() const { return m_pending; }
    bool inLongStreak() const { return m_longStreak; }

    static bool shouldPoll(bool visible, bool sleeping, bool occluded);
    static bool bubblesAllowed(const ProactivityContext& context);
    static bool goodnightAllowed(const ProactivityContext& context, bool enabled, std::optional<DesktopDate> lastDay,
                                 const DesktopCalendar& calendar);
    static ProactivityDecision reminderDecision(const ProactivityScorer& scorer, const ProactivityContext& context);

private:
    QList<DesktopLineKind> m_pending;
    bool m_longStreak = false;
};

} // namespace palvine
