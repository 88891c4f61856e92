#include "PalvineMac/Chat/ConversationEmptyState.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

ConversationEmptyState::ConversationEmptyState(QWidget* parent)
    : NativeText(
          NativeCopy::text(QStringLiteral("shell.get_to_know_each_other_one_line_at_a_time"), NativeCopy::locale()),
          NativeTypography(NativeTextRole::detail, true), parent)
{
    setObjectName(QStringLiteral("conversation.empty"));
    setTextFormat(Qt::PlainText);
    setWraps(true);
    setAlignment(Qt::AlignLeading | Qt::AlignTop);
}

} // namespace palvine
