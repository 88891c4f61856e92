#include "PalvineModels/Chat/ChatReply.h"

#include "PalvineModels/Text/NativeCopy.h"

namespace palvine {

namespace {

const QString llmSource = QStringLiteral("llm");

} // namespace

QString ChatReply::displayText(const QString& locale) const
{
    if (source == llmSource)
        return say;
    if (source == QLatin1String("cap"))
        return NativeCopy::text(QStringLiteral("lines.chat.cap"), locale);
    if (source == QLatin1String("asleep"))
        return NativeCopy::text(QStringLiteral("lines.chat.asleep"), locale);
    if ((source == QLatin1String("safety") || source == QLatin1String("fallback")) &&
        say.startsWith(QLatin1String("lines.")))
        return NativeCopy::text(say, locale);
    return NativeCopy::text(QStringLiteral("native.unavailable"), locale);
}

QString ChatReply::displayText() const
{
    return displayText(NativeCopy::locale());
}

bool ChatReply::isCrisis() const
{
    return say == QLatin1String("lines.safety.crisis");
}

std::optional<ChatReaction> ChatReply::bodyReaction() const
{
    if (source != llmSource || !reaction)
        return std::nullopt;
    // Written out and read back as plain JSON, with no key conversion; any failure means no reaction.
    try {
        return coding::decode<ChatReaction>(JSONValue::decode(reaction->data()), coding::propertyNames);
    } catch (const DecodingError&) {
        return std::nullopt;
    } catch (const EncodingError&) {
        return std::nullopt;
    }
}

std::optional<QString> ChatReply::beforeAction() const
{
    if (source != llmSource)
        return std::nullopt;
    const auto body = bodyReaction();
    return body ? body->before : std::nullopt;
}

std::optional<QString> ChatReply::followUp(bool stationBack) const
{
    const QJsonValue kind = imperfection && imperfection->qt().isObject()
                                ? imperfection->qt().toObject().value(QStringLiteral("kind"))
                                : QJsonValue(QJsonValue::Undefined);
    if (kind.isString()) {
        if (kind.toString() == QLatin1String("yawn"))
            return QStringLiteral("sleepy_yawn");
        if (stationBack)
            return std::nullopt;
    } else if (stationBack) {
        return std::nullopt;
    }
    if (action) {
        if (*action == QLatin1String("sing_loop"))
            return std::nullopt;
        if (!actionBlocked)
            return action;
    }
    const auto body = bodyReaction();
    return body ? body->after : std::nullopt;
}

std::optional<JSONValue> ChatReply::songAfter() const
{
    if (!action || *action != QLatin1String("sing_loop") || !song || song->isNull())
        return std::nullopt;
    return song;
}

} // namespace palvine

namespace palvine {

const auto& ChatTaskProposal::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("id", &ChatTaskProposal::id), coding::field("text", &ChatTaskProposal::text),
                        coding::field("dueAt", &ChatTaskProposal::dueAt));
    return fields;
}

PALVINE_CODING_DEFINE(ChatTaskProposal);

const auto& ChatNotebookHint::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("text", &ChatNotebookHint::text));
    return fields;
}

PALVINE_CODING_DEFINE(ChatNotebookHint);

const auto& ChatReply::codingFields()
{
    using coding::field;
    using R = ChatReply;
    static const auto fields = std::make_tuple(
        field("memorySource", &R::memorySource), field("remembered", &R::remembered),
        field("relationshipProposal", &R::relationshipProposal), field("beat2", &R::beat2), field("lookup", &R::lookup),
        field("attachment", &R::attachment), field("feel", &R::feel), field("reaction", &R::reaction),
        field("listening", &R::listening), field("messageId", &R::messageId), field("userMessageId", &R::userMessageId),
        field("say", &R::say), field("action", &R::action), field("actionBlocked", &R::actionBlocked),
        field("affectDelta", &R::affectDelta), field("suggestedReplies", &R::suggestedReplies),
        field("source", &R::source), field("sayUrl", &R::sayUrl), field("song", &R::song),
        field("imperfection", &R::imperfection), field("voice", &R::voice), field("modelTier", &R::modelTier),
        field("taskProposal", &R::taskProposal), field("notebookHint", &R::notebookHint),
        field("agentCard", &R::agentCard), field("agentError", &R::agentError));
    return fields;
}

PALVINE_CODING_DEFINE(ChatReply);

} // namespace palvine
