#include "PalvineModels/Desktop/ProactivityScorer.h"

#include "Platform/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

double clamped(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

} // namespace

bool ProactivityContext::isQuiet() const
{
    const int h = calendar.hour(now);
    if (quietHoursStart == quietHoursEnd)
        return false;
    if (quietHoursStart > quietHoursEnd)
        return h >= quietHoursStart || h < quietHoursEnd;
    return quietHoursStart <= h && h < quietHoursEnd;
}

double ProactivityScorer::rawValue(Feedback feedback)
{
    switch (feedback) {
    case Feedback::dismissed:
        return -1.0;
    case Feedback::ignoredTwoMinutes:
        return -0.5;
    case Feedback::engaged:
        return 1.0;
    }
    return 0;
}

std::optional<ProactivityScorer::Feedback> ProactivityScorer::feedback(double rawValue)
{
    for (Feedback candidate : {Feedback::dismissed, Feedback::ignoredTwoMinutes, Feedback::engaged}) {
        if (ProactivityScorer::rawValue(candidate) == rawValue)
            return candidate;
    }
    return std::nullopt;
}

ProactivityDecision ProactivityScorer::decide(const ProactivityCandidate& candidate,
                                              const ProactivityContext& context) const
{
    if (candidate.userRequestedReminder)
        return context.inMeeting || context.screenSharing ? ProactivityDecision::hold : ProactivityDecision::speak;

    const auto entry = m_feedback.constFind(coding::wireString(candidate.kind));
    const bool hasEntry = entry != m_feedback.constEnd();
    if (hasEntry && entry->mutedUntil && *entry->mutedUntil > context.now)
        return ProactivityDecision::drop;
    if (hasEntry && entry->day == context.calendar.startOfDay(context.now) && entry->dismissedToday >= 2)
        return ProactivityDecision::drop;
    if (context.inMeeting || context.screenSharing || context.focusTimerActive || context.macOSFocus ||
        context.typingBurstInLast60Seconds)
        return ProactivityDecision::hold;
    if (!std::isfinite(candidate.value) || !std::isfinite(candidate.novelty) || !std::isfinite(candidate.annoyance) ||
        !std::isfinite(context.interruptibility))
        return ProactivityDecision::drop;

    const double affinity = hasEntry ? entry->affinity : 0.0;
    const bool quiet = context.isQuiet();
    const double v = std::max(candidate.value, 0.0);
    const double n = clamped(candidate.novelty, 0, 1);
    const double i = quiet ? 0.0 : clamped(context.interruptibility, 0, 1);
    const double a = std::max(candidate.annoyance - affinity, 0.0);
    const double score = n * v * i - a;
    if (!quiet && score >= 1.0 && context.speakAllowanceRemaining > 0)
        return ProactivityDecision::speak;

    const double g = quiet ? n * v - a : score;
    if (g > 0 && gestureAllowanceRemaining(context.now, context.calendar) != 0)
        return ProactivityDecision::gestureOnly;
    return g <= 0 ? ProactivityDecision::drop : ProactivityDecision::hold;
}

qint64 ProactivityScorer::gestureAllowanceRemaining(DesktopDate date, const DesktopCalendar& calendar) const
{
    const DesktopDate today = calendar.startOfDay(date);
    if (m_gestureDay != today)
        return dailyGestures;
    return std::max<qint64>(dailyGestures - m_gestures, 0);
}

bool ProactivityScorer::recordGesture(DesktopDate date, const DesktopCalendar& calendar)
{
    const DesktopDate today = calendar.startOfDay(date);
    if (m_gestureDay != today) {
        m_gestureDay = today;
        m_gestures = 0;
    }
    if (m_gestures > dailyGestures - 1)
        return false;
    ++m_gestures;
    return true;
}

void ProactivityScorer::recordFeedback(Feedback feedback, ActivityEvent::Kind kind, DesktopDate date,
                                       const DesktopCalendar& calendar)
{
    const DesktopDate today = calendar.startOfDay(date);
    const QString key = coding::wireString(kind);
    KindFeedback entry = m_feedback.value(key, KindFeedback{today, 0, 0, 0.0, std::nullopt});
    if (entry.day != today) {
        entry.day = today;
        entry.dismissedToday = 0;
    }
    if (entry.mutedUntil && date >= *entry.mutedUntil) {
        entry.mutedUntil.reset();
        entry.dismissalsSinceMute = 0;
    }
    entry.affinity = clamped(entry.affinity + rawValue(feedback), -4.0, 4.0);
    if (feedback == Feedback::dismissed) {
        ++entry.dismissedToday;
        ++entry.dismissalsSinceMute;
        if (entry.dismissalsSinceMute >= 3 && !entry.mutedUntil)
            entry.mutedUntil = calendar.addingDays(date, 7);
    }
    m_feedback.insert(key, entry);
}

const auto& ProactivityScorer::KindFeedback::codingFields()
{
    using coding::field;
    using F = KindFeedback;
    static const auto fields = std::make_tuple(field("day", &F::day), field("dismissedToday", &F::dismissedToday),
                                               field("dismissalsSinceMute", &F::dismissalsSinceMute),
                                               field("affinity", &F::affinity), field("mutedUntil", &F::mutedUntil));
    return fields;
}
PALVINE_CODING_DEFINE(ProactivityScorer::KindFeedback);

const auto& ProactivityScorer::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(field("feedback", &ProactivityScorer::m_feedback),
                                               field("gestureDay", &ProactivityScorer::m_gestureDay),
                                               field("gestures", &ProactivityScorer::m_gestures));
    return fields;
}
PALVINE_CODING_DEFINE(ProactivityScorer);

ProactivityPreferences::ProactivityPreferences(const QString& accountID, UserDefaults& defaults)
    : m_defaults(defaults),
      m_key(QStringLiteral("desktop.proactivity.v1.") + QString::fromLatin1(accountID.toUtf8().toBase64()))
{
}

ProactivityScorer ProactivityPreferences::load() const
{
    const std::optional<QByteArray> stored = m_defaults.bytesValue(m_key);
    if (!stored)
        return {};
    return coding::decode<ProactivityScorer>(*stored);
}

void ProactivityPreferences::save(const ProactivityScorer& scorer)
{
    m_defaults.setBytes(m_key, coding::encodeToBytes(scorer));
}

void ProactivityPreferences::clear()
{
    m_defaults.remove(m_key);
}

} // namespace palvine
