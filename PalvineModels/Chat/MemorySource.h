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

    static const auto& codingFields()
    {
        static const auto fields =
            std::make_tuple(coding::field("id", &MemorySource::id), coding::field("text", &MemorySource::text),
                            coding::field("quote", &MemorySource::quote));
        return fields;
    }
};

// A memory that the service stored during a turn, announced with the reply.
struct ChatRemembered {
    QString id;
    QString content;

    bool operator==(const ChatRemembered&) const = default;

    static const auto& codingFields()
    {
        static const auto fields = std::make_tuple(coding::field("id", &ChatRemembered::id),
                                                   coding::field("content", &ChatRemembered::content));
        return fields;
    }
};

} // namespace palvine
