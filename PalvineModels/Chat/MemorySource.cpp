#include "PalvineModels/Chat/MemorySource.h"

namespace palvine {

const auto& MemorySource::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("id", &MemorySource::id), coding::field("text", &MemorySource::text),
                        coding::field("quote", &MemorySource::quote));
    return fields;
}

PALVINE_CODING_DEFINE(MemorySource);

const auto& ChatRemembered::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("id", &ChatRemembered::id), coding::field("content", &ChatRemembered::content));
    return fields;
}

PALVINE_CODING_DEFINE(ChatRemembered);

} // namespace palvine
