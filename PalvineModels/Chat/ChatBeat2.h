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

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("say2", &ChatBeat2::say2), field("linkCard", &ChatBeat2::linkCard),
                            field("weatherCard", &ChatBeat2::weatherCard), field("say2Url", &ChatBeat2::say2Url),
                            field("short", &ChatBeat2::short_));
        return fields;
    }
};

} // namespace palvine
