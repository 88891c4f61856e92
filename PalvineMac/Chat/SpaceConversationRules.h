#pragma once

#include "PalvineModels/Chat/ChatMessage.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace palvine {

class MacWindowContext;

// The conversation panel's choices that do not depend on how it is drawn.
namespace SpaceConversationRules {

// The one reply that may show the feedback row: the newest rateable reply since the user last wrote;
// none while a search text is typed (even of blanks) or a turn is being sent.
std::optional<QString> feedbackTargetID(const QList<ChatMessage>& messages, const QString& search, bool sending);

// The room page a reply action opens, by its exact name.
std::optional<QString> roomPage(const QString& action);

// What an attachment's tool does in `context`: "remember" opens the memories, a page action opens
// its room page; none for any other name.
std::function<void()> replyAction(const QString& tool, MacWindowContext& context);

} // namespace SpaceConversationRules

} // namespace palvine
