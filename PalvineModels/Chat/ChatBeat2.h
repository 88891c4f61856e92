#pragma once

#include "PalvineModels/Chat/ChatLinkCard.h"
#include "PalvineModels/Chat/ChatWeatherCard.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// The second beat of a reply: a further line the companion says after it, with optional cards.
struct ChatBeat2 {
    QString say2;
    std::optional<ChatLinkCard> linkCard;
    std::optional<ChatWeatherCard> weatherCard;
    std::optional<QString> say2Url;
    std::optional<qint64> short_; // "short" is a C++ keyword; the key stays "short"

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatBeat2);

} // namespace palvine
