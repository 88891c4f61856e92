#include "PalvineModels/Chat/ReplyVersions.h"

namespace palvine {

const auto& ReplyVersions::Item::codingFields()
{
    static const auto fields =
        std::make_tuple(coding::field("content", &Item::content), coding::field("feedback", &Item::feedback));
    return fields;
}

PALVINE_CODING_DEFINE(ReplyVersions::Item);

const auto& ReplyVersions::codingFields()
{
    static const auto fields = std::make_tuple(coding::field("items", &ReplyVersions::items),
                                               coding::field("selected", &ReplyVersions::selected),
                                               coding::field("settled", &ReplyVersions::settled));
    return fields;
}

PALVINE_CODING_DEFINE(ReplyVersions);

} // namespace palvine
