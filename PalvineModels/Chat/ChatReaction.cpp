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
