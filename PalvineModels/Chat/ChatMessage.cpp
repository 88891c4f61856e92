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

namespace palvine {

const auto& ChatMessage::codingFields()
{
    using coding::field;
    using M = ChatMessage;
    static const auto fields = std::make_tuple(
        field("versions", &M::versions), field("memorySource", &M::memorySource),
        field("pinnedMemoryId", &M::pinnedMemoryId), field("call", &M::call), field("id", &M::id),
        field("role", &M::role), field("content", &M::content), field("action", &M::action),
        field("createdAt", &M::createdAt), field("say2", &M::say2), field("linkCard", &M::linkCard),
        field("weatherCard", &M::weatherCard), field("attachment", &M::attachment), field("feel", &M::feel),
        field("feelIntensity", &M::feelIntensity), field("reaction", &M::reaction), field("crisis", &M::crisis),
        field("relationshipProposal", &M::relationshipProposal), field("source", &M::source),
        field("feedback", &M::feedback));
    return fields;
}

PALVINE_CODING_DEFINE(ChatMessage);

} // namespace palvine
