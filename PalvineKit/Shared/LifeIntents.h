#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace palvine {

// The mood a person logs from outside the application.
enum class IntentMood { veryLow, low, neutral, good, great };

// What a life intent asks the running application to do.
struct LifeIntentRequest {
    enum class Kind { askCompanion, logMood };
    Kind kind = Kind::askCompanion;
    std::optional<QString> text; // the message of an ask; absent stays absent
    IntentMood mood = IntentMood::neutral;

    bool operator==(const LifeIntentRequest&) const = default;
};

// The two life intents, "Ask your companion" and "Log a mood". They reach the application as
// command-line flags ("--ask-companion[=MESSAGE]", "--log-mood=MOOD"), which the desktop entry's
// actions and a second launch hand over; the shell calls fromArguments() and then perform() with the
// life-intent inbox's enqueue, which throws when the inbox refuses the entry.
class LifeIntents {
public:
    using Enqueue = std::function<void(const LifeIntentRequest&)>;

    static inline const QString askFlag = QStringLiteral("--ask-companion");
    static inline const QString moodFlag = QStringLiteral("--log-mood");

    LifeIntents() = delete;

    static const QList<IntentMood>& allMoods();
    static QString rawValue(IntentMood mood);
    // Exactly the five raw values, case-sensitive.
    static std::optional<IntentMood> mood(const QString& rawValue);
    // The display title in the current language ("Very low", "Low", "Okay", "Good", "Great" in English).
    static QString title(IntentMood mood);
    static QString askTitle();
    static QString moodTitle();

    // The first intent among the arguments; absent when there is none or a mood is not one of the five.
    static std::optional<LifeIntentRequest> fromArguments(const QStringList& arguments);
    // Queues the request; the error of a refusing inbox passes to the caller and nothing is queued.
    static void perform(const LifeIntentRequest& request, const Enqueue& enqueue);
};

} // namespace palvine
