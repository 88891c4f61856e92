#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"

#include <QString>
#include <optional>

namespace palvine {

// One thing the companion remembers about the user, identified by `id`.
struct CompanionMemory {
    std::optional<bool> pinned;
    std::optional<QString> sourceMessageId;
    std::optional<QString> source;
    QString id;
    QString kind;
    QString category;
    QString content;
    double confidence = 0;
    std::optional<QString> createdAt;
    bool faded = false;
    std::optional<JSONValue> evidence;
    std::optional<JSONValue> life;
    std::optional<JSONValue> digest;

    static const auto& codingFields()
    {
        using coding::field;
        using M = CompanionMemory;
        static const auto fields = std::make_tuple(
            field("pinned", &M::pinned), field("sourceMessageId", &M::sourceMessageId), field("source", &M::source),
            field("id", &M::id), field("kind", &M::kind), field("category", &M::category),
            field("content", &M::content), field("confidence", &M::confidence), field("createdAt", &M::createdAt),
            field("faded", &M::faded), field("evidence", &M::evidence), field("life", &M::life),
            field("digest", &M::digest));
        return fields;
    }
};

} // namespace palvine
