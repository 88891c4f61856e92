#include "PalvineModels/Desktop/DesktopLifePolicy.h"

namespace palvine {

namespace {

using Kind = DesktopLineKind;
using Decision = ProactivityDecision;

ProactivityCandidate candidate(Kind kind)
{
    return ProactivityCandidate{activityEventKind(kind), 2.0, 1.0, 0.0, false};
}

ProactivityContext withAllowance(const ProactivityContext& context, qint64 allowance)
{
    ProactivityContext copy = context;
    copy.speakAllowanceRemaining = allowance;
    return copy;
}

} // namespace

void DesktopLifePolicy::receive(const QList<ActivityEvent>& events)
{
    for (const ActivityEvent& event : events) {
        switch (event.kind) {
        case ActivityEvent::Kind::meetingEnded:
        case ActivityEvent::Kind::firstUnlockToday:
        case ActivityEvent::Kind::breakDue:
        case ActivityEvent::Kind::focusStart:
        case ActivityEvent::Kind::focusEnd: {
            const Kind kind = *desktopLineKind(event.kind);
            if (!m_pending.contains(kind))
                m_pending.append(kind);
            break;
        }
        case ActivityEvent::Kind::away:
            m_longStreak = false;
            break;
        case ActivityEvent::Kind::longStreak:
            m_longStreak = true;
            break;
        default:
            break;
        }
    }
}

std::optional<DesktopLifePolicy::Proposal> DesktopLifePolicy::proposal(const ProactivityScorer& scorer,
                                                                       const ProactivityContext& context,
                                                                       std::optional<qint64> greetingRemaining,
                                                                       std::optional<qint64> breakRemaining) const
{
    if (context.inMeeting || context.screenSharing)
        return std::nullopt;
    for (const Kind entry : m_pending) {
        const Kind kind = entry == Kind::breakDue && m_longStreak ? Kind::longStreak : entry;
        const ProactivityCandidate asked = candidate(kind);
        if (entry == Kind::focusStart || entry == Kind::meetingEnded) {
            ProactivityContext quiet = withAllowance(context, 0);
            quiet.focusTimerActive = false;
            const Decision decision = scorer.decide(asked, quiet);
            if (decision == Decision::drop || decision == Decision::gestureOnly)
                return Proposal{kind, decision, std::nullopt};
            continue;
        }
        if (context.focusTimerActive || context.macOSFocus)
            continue;
        std::optional<ProactiveAllowanceKind> allowance;
        Decision decision = Decision::hold;
        if (entry == Kind::focusEnd) {
            decision = scorer.decide(asked, withAllowance(context, 1));
        } else if (entry == Kind::firstUnlockToday && greetingRemaining) {
            decision = scorer.decide(asked, withAllowance(context, *greetingRemaining));
            allowance = ProactiveAllowanceKind::greeting;
        } else if (entry == Kind::breakDue && breakRemaining) {
            decision = scorer.decide(asked, withAllowance(context, *breakRemaining));
            allowance = ProactiveAllowanceKind::breakSuggestion;
        } else {
            decision = scorer.decide(asked, context);
            if (entry == Kind::firstUnlockToday)
                allowance = ProactiveAllowanceKind::greeting;
            else if (entry == Kind::breakDue)
                allowance = ProactiveAllowanceKind::breakSuggestion;
        }
        if (decision == Decision::hold)
            continue;
        return Proposal{kind, decision, allowance};
    }
    return std::nullopt;
}

void DesktopLifePolicy::complete(const Proposal& proposal)
{
    const Kind entry = proposal.kind == Kind::longStreak ? Kind::breakDue : proposal.kind;
    m_pending.removeAll(entry);
}

void DesktopLifePolicy::cancelFocus()
{
    m_pending.removeAll(Kind::focusStart);
    m_pending.removeAll(Kind::focusEnd);
}

bool DesktopLifePolicy::shouldPoll(bool visible, bool sleeping, bool occluded)
{
    return visible && !sleeping && !occluded;
}

bool DesktopLifePolicy::bubblesAllowed(const ProactivityContext& context)
{
    return !context.inMeeting && !context.screenSharing && !context.focusTimerActive && !context.macOSFocus;
}

bool DesktopLifePolicy::goodnightAllowed(const ProactivityContext& context, bool enabled,
                                         std::optional<DesktopDate> lastDay, const DesktopCalendar& calendar)
{
    if (!enabled)
        return false;
    const int hour = calendar.hour(context.now);
    if (hour < 21)
        return false;
    if (!bubblesAllowed(context) || context.typingBurstInLast60Seconds)
        return false;
    if (!lastDay)
        return true;
    return calendar.startOfDay(*lastDay) != calendar.startOfDay(context.now);
}

ProactivityDecision DesktopLifePolicy::reminderDecision(const ProactivityScorer&, const ProactivityContext& context)
{
    return bubblesAllowed(context) ? Decision::speak : Decision::hold;
}

} // namespace palvine
