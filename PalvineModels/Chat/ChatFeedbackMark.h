#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// The user's rating of one companion message or reply version, with an optional reason word.
struct ChatFeedbackMark {
    QString value;
    std::optional<QString> reason;

    bool operator==(const ChatFeedbackMark&) const = default;

    static const QStringList& positiveReasons();
    static const QStringList& negativeReasons();
    static const QStringList& reasons();

    // The reason when it fits the rating: a "like" keeps only positive words, any other rating
    // keeps every word that is not a positive one.
    static std::optional<QString> feedbackReasonFor(const QString& value, const std::optional<QString>& reason);

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatFeedbackMark);

} // namespace palvine
