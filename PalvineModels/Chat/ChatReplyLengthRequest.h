#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QHash>
#include <QString>

namespace palvine {

// How long the companion's replies should be.
enum class ChatReplyLength { short_, normal };

template <> struct coding::EnumCoding<ChatReplyLength> {
    static constexpr std::array strings{std::pair{ChatReplyLength::short_, std::string_view("short")},
                                        std::pair{ChatReplyLength::normal, std::string_view("normal")}};
};

inline size_t qHash(ChatReplyLength length, size_t seed = 0)
{
    return qHash(coding::wireString(length), seed);
}

// Changes the reply length in the companion's settings: {"settings": {"reply_length": ...}}.
struct ChatReplyLengthRequest {
    struct Settings {
        ChatReplyLength replyLength = ChatReplyLength::normal;

        static const auto& codingFields();
    };

    Settings settings;

    static ChatReplyLengthRequest make(ChatReplyLength length) { return ChatReplyLengthRequest{Settings{length}}; }

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatReplyLengthRequest::Settings);
PALVINE_CODING_DECLARE(ChatReplyLengthRequest);

} // namespace palvine
