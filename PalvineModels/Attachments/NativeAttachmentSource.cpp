#include "PalvineModels/Attachments/NativeAttachmentSource.h"

namespace palvine {

const auto& NativeAttachmentSource::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(
        field("kind", &NativeAttachmentSource::kind), field("id", &NativeAttachmentSource::id),
        field("title", &NativeAttachmentSource::title), field("text", &NativeAttachmentSource::text),
        field("createdAt", &NativeAttachmentSource::createdAt),
        field("durationMs", &NativeAttachmentSource::durationMs), field("hasMedia", &NativeAttachmentSource::hasMedia));
    return fields;
}

PALVINE_CODING_DEFINE(NativeAttachmentSource);

} // namespace palvine
