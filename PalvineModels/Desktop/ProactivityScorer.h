#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Desktop/ActivityEvent.h"
#include "PalvineModels/Desktop/DesktopCalendar.h"

#include <QMap>
#include <QString>

#include <array>
#include <optional>

namespace palvine {

class UserDefaults;

// The four answers to a line the companion could say of its own accord.
enum class ProactivityDecision { speak, gestureOnly, hold, drop };

template <> struct coding::EnumCoding<ProactivityDecision> {
    static constexpr std::array<std::pair<ProactivityDecision, std::string_view>, 4> strings{{
        {ProactivityDecision::speak, "speak"},
        {ProactivityDecision::gestureOnly, "gestureOnly"},
        {ProactivityDecision::hold, "hold"},
        {ProactivityDecision::drop, "drop"},
    }};
};

// One thing the companion could say, and what it is worth.
struct ProactivityCandidate {
    ActivityEvent::Kind kind = ActivityEvent::Kind::appFocus;
    double value = 0;
    double novelty = 0;
    double annoyance = 0;
    bool userRequestedReminder = false;
};

// The desktop situation a candidate is decided in.
struct ProactivityContext {
    DesktopDate now = 0;
    DesktopCalendar calendar;
    bool inMeeting = false;
    bool screenSharing = false;
    bool focusTimerActive = false;
    bool macOSFocus = false; // the desktop's do-not-disturb mode
    bool typingBurstInLast60Seconds = false;
    double interruptibility = 1.0;
    int quietHoursStart = 21;
    int quietHoursEnd = 9;
    qint64 speakAllowanceRemaining = 0;

    ProactivityContext(DesktopDate now, qint64 speakAllowanceRemaining, DesktopCalendar calendar)
        : now(now), calendar(std::move(calendar)), speakAllowanceRemaining(speakAllowanceRemaining)
    {
    }

    bool isQuiet() const;
};

// Decides speak, gesture only, hold or drop from the candidate, the context and what the user did
// with earlier lines of the same kind; keeps a daily gesture budget. A value with no clock of its own.
class ProactivityScorer {
public:
    enum class Feedback { dismissed, ignoredTwoMinutes, engaged };

    static constexpr qint64 dailyGestures = 6;

    // -1.0, -0.5 and 1.0: what the feedback adds to the kind's affinity.
    static double rawValue(Feedback feedback);
    static std::optional<Feedback> feedback(double rawValue);

    ProactivityDecision decide(const ProactivityCandidate& candidate, const ProactivityContext& context) const;
    qint64 gestureAllowanceRemaining(DesktopDate date, const DesktopCalendar& calendar) const;
    bool recordGesture(DesktopDate date, const DesktopCalendar& calendar);
    void recordFeedback(Feedback feedback, ActivityEvent::Kind kind, DesktopDate date, const DesktopCalendar& calendar);

    struct KindFeedback {
        DesktopDate day = 0;
        qint64 dismissedToday = 0;
        qint64 dismissalsSinceMute = 0;
        double affinity = 0;
        std::optional<DesktopDate> mutedUntil;

        bool operator==(const KindFeedback&) const = default;
        static const auto& codingFields();
    };

    // What is remembered per kind, by the kind's raw value.
    const QMap<QString, KindFeedback>& feedback() const { return m_feedback; }

    bool operator==(const ProactivityScorer&) const = default;
    static const auto& codingFields();

private:
    QMap<QString, KindFeedback> m_feedback;
    std::optional<DesktopDate> m_gestureDay;
    qint64 m_gestures = 0;
};
PALVINE_CODING_DECLARE(ProactivityScorer::KindFeedback);
PALVINE_CODING_DECLARE(ProactivityScorer);

// The scorer of one account in the user defaults ("desktop.proactivity.v1.<Base64 of the account>").
class ProactivityPreferences {
public:
    ProactivityPreferences(const QString& accountID, UserDefaults& defaults);

    // A new scorer when nothing is stored; throws DecodingError for damaged data.
    ProactivityScorer load() const;
    void save(const ProactivityScorer& scorer);
    void clear();

    QString key() const { return m_key; }

private:
    UserDefaults& m_defaults;
    QString m_key;
};

} // namespace palvine
