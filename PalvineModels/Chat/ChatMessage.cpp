#include "PalvineModels/Chat/ChatMessage.h"

#include "PalvineModels/Text/NativeChatKey.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QUuid>

namespace palvine {

QString ChatMessage::newLocalID()
{
    return localIDPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString ChatMessage::displayContent() const
{
    const QString base = role == QLatin1String("user") ? content : NativeChatKey::text(content, NativeCopy::locale());
    if (!say2 || say2->isEmpty())
        return base;
    if (base.isEmpty())
        return *say2;
    return base + QStringLiteral("\n\n") + *say2;
}

bool ChatMessage::isShown() const
{
    if (source == QLatin1String("call_system") && call)
        return true;
    if (!displayContent().isEmpty())
        return true;
    if (attachment && !attachment->isNull())
        return true;
    if (linkCard || weatherCard)
        return true;
    return relationshipProposal && !relationshipProposal->isNull();
}

bool ChatMessage::isRateable() const
{
    return isReportable() && source == QLatin1String("llm");
}

bool ChatMessage::isReportable() const
{
    return role == QLatin1String("pet") && !id.startsWith(localIDPrefix);
}

} // namespace palvine
