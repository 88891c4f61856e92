#include "PalvineModels/Bedtime/NativeBedtimeRequest.h"

namespace palvine {

const auto& NativeBedtimeRequest::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("topic", &NativeBedtimeRequest::topic), field("text", &NativeBedtimeRequest::text),
                        field("tz", &NativeBedtimeRequest::tz), field("locale", &NativeBedtimeRequest::locale),
                        field("idempotencyKey", &NativeBedtimeRequest::idempotencyKey));
    return fields;
}

PALVINE_CODING_DEFINE(NativeBedtimeRequest);

} // namespace palvine
