#include "PalvineModels/Chat/NativeChatMemory.h"

namespace palvine {

bool NativeChatMemory::isNew(const QDateTime& at) const
{
    if (pinnedMessageID || seen || !at.isValid() || !createdAt.isValid())
        return false;
    const qint64 elapsedMs = createdAt.msecsTo(at);
    return elapsedMs >= 0 && elapsedMs < qint64(86'400) * 1000;
}

bool NativeChatMemory::canAttribute() const
{
    return sensitivity == NativeMemorySensitivity::ordinary && speaker == QStringLiteral("user");
}

bool NativeChatMemory::canAnnounce() const
{
    return canAttribute() && !pinnedMessageID;
}

} // namespace palvine
