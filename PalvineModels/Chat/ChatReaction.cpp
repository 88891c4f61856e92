#include "PalvineModels/Chat/ChatReaction.h"

namespace palvine {

const QStringList& ChatReactionCue::feelWords()
{
    static const QStringList words{QStringLiteral("sad"),     QStringLiteral("lonely"),  QStringLiteral("anxious"),
                                   QStringLiteral("angry"),   QStringLiteral("tired"),   QStringLiteral("happy"),
                                   QStringLiteral("proud"),   QStringLiteral("excited"), QStringLiteral("affectionate"),
                                   QStringLiteral("playful"), QStringLiteral("neutral")};
    return words;
}

bool ChatReactionCue::isValid() const
{
    return feelWords().contains(feel, Qt::CaseSensitive) && intensity >= 1 && intensity <= 3;
}

} // namespace palvine

namespace palvine {

const auto& ChatReaction::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("before", &ChatReaction::before), coding::field("after", &ChatReaction::after));
    return fields;
}

PALVINE_CODING_DEFINE(ChatReaction);

const auto& ChatReactionCue::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("feel", &ChatReactionCue::feel),
                                               coding::field("intensity", &ChatReactionCue::intensity),
                                               coding::field("reaction", &ChatReactionCue::reaction));
    return fields;
}

PALVINE_CODING_DEFINE(ChatReactionCue);

} // namespace palvine
