#include "PalvineKit/Shared/LifeIntents.h"

#include <QCoreApplication>

namespace palvine {

namespace {

// The texts of the "LifeIntents" table: the English text is the key.
QString localized(const char* english)
{
    return QCoreApplication::translate("LifeIntents", english);
}

} // namespace

const QList<IntentMood>& LifeIntents::allMoods()
{
    static const QList<IntentMood> moods{IntentMood::veryLow, IntentMood::low, IntentMood::neutral, IntentMood::good,
                                         IntentMood::great};
    return moods;
}

QString LifeIntents::rawValue(IntentMood mood)
{
    switch (mood) {
    case IntentMood::veryLow:
        return QStringLiteral("veryLow");
    case IntentMood::low:
        return QStringLiteral("low");
    case IntentMood::neutral:
        return QStringLiteral("neutral");
    case IntentMood::good:
        return QStringLiteral("good");
    case IntentMood::great:
        return QStringLiteral("great");
    }
    return {};
}

std::optional<IntentMood> LifeIntents::mood(const QString& raw)
{
    for (const auto mood : allMoods())
        if (rawValue(mood) == raw)
            return mood;
    return std::nullopt;
}

QString LifeIntents::title(IntentMood mood)
{
    switch (mood) {
    case IntentMood::veryLow:
        return localized("Very low");
    case IntentMood::low:
        return localized("Low");
    case IntentMood::neutral:
        return localized("Okay");
    case IntentMood::good:
        return localized("Good");
    case IntentMood::great:
        return localized("Great");
    }
    return {};
}

QString LifeIntents::askTitle()
{
    return localized("Ask your companion");
}

QString LifeIntents::moodTitle()
{
    return localized("Log a mood");
}

std::optional<LifeIntentRequest> LifeIntents::fromArguments(const QStringList& arguments)
{
    for (const auto& argument : arguments) {
        if (argument == askFlag)
            return LifeIntentRequest{LifeIntentRequest::Kind::askCompanion, std::nullopt, IntentMood::neutral};
        if (argument.startsWith(askFlag + QLatin1Char('=')))
            return LifeIntentRequest{LifeIntentRequest::Kind::askCompanion, argument.mid(askFlag.size() + 1),
                                     IntentMood::neutral};
        if (argument.startsWith(moodFlag + QLatin1Char('='))) {
            const auto mood = LifeIntents::mood(argument.mid(moodFlag.size() + 1));
            if (!mood)
                return std::nullopt;
            return LifeIntentRequest{LifeIntentRequest::Kind::logMood, std::nullopt, *mood};
        }
    }
    return std::nullopt;
}

void LifeIntents::perform(const LifeIntentRequest& request, const Enqueue& enqueue)
{
    if (enqueue)
        enqueue(request);
}

} // namespace palvine
