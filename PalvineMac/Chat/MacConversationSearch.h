#pragma once

#include "PalvineModels/Chat/ChatMessage.h"

#include <QList>
#include <QString>

namespace palvine {

// Which messages the conversation shows for a search text: shown messages only, and with a search,
// those whose text or creation time contains it regardless of case, accents and character width.
namespace MacConversationSearch {

// Case-folded, without combining marks, in compatibility form (full-width letters become plain ones).
QString folded(const QString& text);
bool contains(const QString& text, const QString& search);
QList<ChatMessage> visibleMessages(const QList<ChatMessage>& messages, const QString& search);

} // namespace MacConversationSearch

} // namespace palvine
