#include "PalvineMac/Chat/MacConversationSearch.h"

namespace palvine::MacConversationSearch {

QString folded(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        kept.append(c);
    }
    // Qt folds one character to one; the sharp s is the common one that folds to two.
    QString folded = kept.toCaseFolded();
    folded.replace(QChar(0x00DF), QStringLiteral("ss"));
    return folded.normalized(QString::NormalizationForm_KC);
}

bool contains(const QString& text, const QString& search)
{
    return folded(text).contains(folded(search));
}

QList<ChatMessage> visibleMessages(const QList<ChatMessage>& messages, const QString& search)
{
    const QString wanted = search.trimmed();
    QList<ChatMessage> shown;
    for (const ChatMessage& message : messages) {
        if (!message.isShown())
            continue;
        if (!wanted.isEmpty() &&
            !contains(message.displayContent() + u' ' + message.createdAt.value_or(QString()), wanted))
            continue;
        shown.append(message);
    }
    return shown;
}

} // namespace palvine::MacConversationSearch
