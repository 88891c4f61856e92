#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// The memory that a companion reply drew on.
struct MemorySource {
    QString id;
    QString text;
    QString quote;

    bool operator==(const MemorySource&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(MemorySource);

// A memory that the service stored during a turn, announced with the reply.
struct ChatRemembered {
    QString id;
    QString content;

    bool operator==(const ChatRemembered&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatRemembered);

} // namespace palvine
