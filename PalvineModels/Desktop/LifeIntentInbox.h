#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Desktop/DesktopCalendar.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

namespace palvine {

class UserDefaults;

enum class LocalMood { veryLow, low, neutral, good, great };

template <> struct coding::EnumCoding<LocalMood> {
    static constexpr std::array<std::pair<LocalMood, std::string_view>, 5> strings{{
        {LocalMood::veryLow, "veryLow"},
        {LocalMood::low, "low"},
        {LocalMood::neutral, "neutral"},
        {LocalMood::good, "good"},
        {LocalMood::great, "great"},
    }};
};

// What a request from outside the windows asks: a question for the companion, or a logged mood.
struct LifeIntentAction {
    enum class Case { askCompanion, logMood };
    Case action = Case::askCompanion;
    std::optional<QString> text;         // askCompanion
    LocalMood mood = LocalMood::neutral; // logMood

    static LifeIntentAction askCompanion(std::optional<QString> text)
    {
        return {Case::askCompanion, std::move(text), {}};
    }
    static LifeIntentAction logMood(LocalMood mood) { return {Case::logMood, std::nullopt, mood}; }

    bool operator==(const LifeIntentAction& other) const
    {
        if (action != other.action)
            return false;
        return action == Case::askCompanion ? text == other.text : mood == other.mood;
    }
};

struct PendingLifeIntent {
    QUuid id;
    DesktopDate createdAt = 0;
    std::optional<QString> accountID;
    LifeIntentAction action;

    bool operator==(const PendingLifeIntent&) const = default;
};

struct LocalMoodEntry {
    DesktopDate createdAt = 0;
    std::optional<QString> accountID;
    LocalMood mood = LocalMood::neutral;

    bool operator==(const LocalMoodEntry&) const = default;
};

// Requests that reach the application from outside its windows, waiting up to 24 hours for a
// consumer, and the logged moods (100 at most, 90 days), each with the account active when queued.
// Both lists live in one JSON value in the user defaults. Main thread only.
class LifeIntentInbox {
public:
    using Clock = std::function<DesktopDate()>;

    class QueueFull : public std::runtime_error {
    public:
        QueueFull() : std::runtime_error("the life-intent queue is full") {}
    };

    static inline const QString key = QStringLiteral("desktop.life-intents.v1");
    static inline const QString accountKey = QStringLiteral("desktop.life-intents.active-account.v1");
    static inline const QString didEnqueue = QStringLiteral("PalvineLifeIntentDidEnqueue");
    // Where an unreadable archive is kept when it is moved aside.
    static inline const QString corruptKey = QStringLiteral("desktop.life-intents.v1.corrupt");

    static constexpr qsizetype pendingLimit = 32;
    static constexpr qsizetype textLimit = 4000;
    static constexpr qsizetype moodLimit = 100;
    static constexpr double pendingLife = 86400;
    static constexpr double moodLife = 7776000;

    LifeIntentInbox(UserDefaults& defaults, Clock clock);

    // The standard user defaults and the system clock.
    static LifeIntentInbox& shared();

    void setActiveAccount(const std::optional<QString>& accountID);
    std::optional<QString> activeAccount() const;

    // Every operation below throws DecodingError when the stored value is not an archive, and leaves it.
    // Throws QueueFull when 32 unexpired intents wait; posts `didEnqueue` after storing.
    void enqueue(const LifeIntentAction& action);
    QList<PendingLifeIntent> pending(const std::optional<QString>& accountID) const;
    QList<LocalMoodEntry> moods(const std::optional<QString>& accountID) const;
    void acknowledge(const QUuid& id, const std::optional<QString>& accountID);
    void forgetLocalData(const std::optional<QString>& accountID);

    // For a caller that recovers: when the stored value is not an archive, it is moved to `corruptKey`
    // (kept for inspection) and the inbox starts empty. Answers whether it moved something.
    bool moveAsideUnreadableArchive();

    struct Archive {
        QList<PendingLifeIntent> pending;
        QList<LocalMoodEntry> moods;
    };

private:
    Archive load() const;
    void store(const Archive& archive);

    UserDefaults& m_defaults;
    Clock m_clock;
};

} // namespace palvine
