#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// The companion's moves before and after its line.
struct ChatReaction {
    std::optional<QString> before;
    std::optional<QString> after;

    bool operator==(const ChatReaction&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatReaction);

// An early reaction of the companion in the chat stream: a feeling, its strength and its moves.
struct ChatReactionCue {
    QString feel;
    qint64 intensity = 0;
    ChatReaction reaction;

    static const QStringList& feelWords();

    // A known feel word (exact match) with an intensity from 1 to 3.
    bool isValid() const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatReactionCue);

} // namespace palvine
