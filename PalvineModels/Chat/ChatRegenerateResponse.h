#pragma once

#include "PalvineModels/Chat/MemorySource.h"
#include "PalvineModels/Chat/ReplyVersions.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// The reply after a regenerate request: its text now and all of its versions.
struct ChatRegenerateResponse {
    QString messageId;
    QString content;
    ReplyVersions versions;
    std::optional<QString> pinnedMemoryId;
    std::optional<MemorySource> memorySource;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatRegenerateResponse);

} // namespace palvine
