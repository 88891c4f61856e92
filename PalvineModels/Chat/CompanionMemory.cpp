#include "PalvineModels/Chat/CompanionMemory.h"

namespace palvine {

const auto& CompanionMemory::codingFields()
{
    using coding::field;
    using M = CompanionMemory;
    static const auto fields = std::make_tuple(
        field("pinned", &M::pinned), field("sourceMessageId", &M::sourceMessageId), field("source", &M::source),
        field("id", &M::id), field("kind", &M::kind), field("category", &M::category), field("content", &M::content),
        field("confidence", &M::confidence), field("createdAt", &M::createdAt), field("faded", &M::faded),
        field("evidence", &M::evidence), field("life", &M::life), field("digest", &M::digest));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionMemory);

} // namespace palvine
