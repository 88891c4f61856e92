#include "PalvineModels/Chat/NativeChatCall.h"

namespace palvine {

NativeChatCall::NativeChatCall(QString id, qint64 seconds, std::optional<QString> followUp,
                               std::optional<QString> afterMessageID)
    : m_id(std::move(id)), m_seconds(seconds < 0 ? 0 : seconds),
      m_followUp(seconds < 30 ? std::nullopt : std::move(followUp)), m_afterMessageID(std::move(afterMessageID))
{
}

QString NativeChatCall::duration() const
{
    return QStringLiteral("%1:%2").arg(m_seconds / 60).arg(m_seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace palvine
