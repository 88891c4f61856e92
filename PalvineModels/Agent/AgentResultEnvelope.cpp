#include "PalvineModels/Agent/AgentResultEnvelope.h"

namespace palvine {

const auto& AgentResult::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(
        field("actionId", &AgentResult::actionId), field("kind", &AgentResult::kind), field("text", &AgentResult::text),
        field("evidence", &AgentResult::evidence), field("receipt", &AgentResult::receipt));
    return fields;
}

PALVINE_CODING_DEFINE(AgentResult);

const auto& AgentNote::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("id", &AgentNote::id), coding::field("kind", &AgentNote::kind),
                        coding::field("text", &AgentNote::text));
    return fields;
}

PALVINE_CODING_DEFINE(AgentNote);

const auto& AgentDeliveryItem::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("id", &AgentDeliveryItem::id), field("source", &AgentDeliveryItem::source),
                        field("kind", &AgentDeliveryItem::kind), field("actionIds", &AgentDeliveryItem::actionIds),
                        field("state", &AgentDeliveryItem::state), field("note", &AgentDeliveryItem::note),
                        field("failure", &AgentDeliveryItem::failure));
    return fields;
}

PALVINE_CODING_DEFINE(AgentDeliveryItem);

const auto& AgentResultEnvelope::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(
        field("outcome", &AgentResultEnvelope::outcome), field("results", &AgentResultEnvelope::results),
        field("delivery", &AgentResultEnvelope::delivery), field("recovery", &AgentResultEnvelope::recovery),
        field("error", &AgentResultEnvelope::error));
    return fields;
}

PALVINE_CODING_DEFINE(AgentResultEnvelope);

} // namespace palvine

namespace palvine {

bool AgentResult::operator==(const AgentResult& other) const
{
    return canonicallyEqualFields(*this, other);
}

bool AgentNote::operator==(const AgentNote& other) const
{
    return canonicallyEqualFields(*this, other);
}

bool AgentDeliveryItem::operator==(const AgentDeliveryItem& other) const
{
    return canonicallyEqualFields(*this, other);
}

bool AgentResultEnvelope::operator==(const AgentResultEnvelope& other) const
{
    return canonicallyEqualFields(*this, other);
}

} // namespace palvine
