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

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionMemory);

} // namespace palvine
