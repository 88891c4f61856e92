#include "PalvineModels/Chat/ChatFeedbackMark.h"

namespace palvine {

const QStringList& ChatFeedbackMark::positiveReasons()
{
    static const QStringList words{QStringLiteral("fun"), QStringLiteral("interesting"), QStringLiteral("sweet")};
    return words;
}

const QStringList& ChatFeedbackMark::negativeReasons()
{
    static const QStringList words{QStringLiteral("boring"),       QStringLiteral("not_them"),
                                   QStringLiteral("got_it_wrong"), QStringLiteral("too_long"),
                                   QStringLiteral("too_short"),    QStringLiteral("repeat")};
    return words;
}

const QStringList& ChatFeedbackMark::reasons()
{
    static const QStringList words{QStringLiteral("not_them"), QStringLiteral("off_topic"), QStringLiteral("too_long"),
                                   QStringLiteral("repeat"), QStringLiteral("other")};
    return words;
}

std::optional<QString> ChatFeedbackMark::feedbackReasonFor(const QString& value, const std::optional<QString>& reason)
{
    if (!reason)
        return std::nullopt;
    const bool liked = value == QLatin1String("like");
    const bool positive = positiveReasons().contains(*reason, Qt::CaseSensitive);
    if (liked != positive)
        return std::nullopt;
    return reason;
}

} // namespace palvine

namespace palvine {

const auto& ChatFeedbackMark::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("value", &ChatFeedbackMark::value),
                                               coding::field("reason", &ChatFeedbackMark::reason));
    return fields;
}

PALVINE_CODING_DEFINE(ChatFeedbackMark);

} // namespace palvine
