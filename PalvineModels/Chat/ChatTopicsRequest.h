#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QHash>
#include <QString>
#include <optional>

namespace palvine {

// What the user does with the topics the companion suggests.
enum class ChatTopicAction { open, check, skip, dismiss, pick };

template <> struct coding::EnumCoding<ChatTopicAction> {
    static constexpr std::array strings{std::pair{ChatTopicAction::open, std::string_view("open")},
                                        std::pair{ChatTopicAction::check, std::string_view("check")},
                                        std::pair{ChatTopicAction::skip, std::string_view("skip")},
                                        std::pair{ChatTopicAction::dismiss, std::string_view("dismiss")},
                                        std::pair{ChatTopicAction::pick, std::string_view("pick")}};
};

inline size_t qHash(ChatTopicAction action, size_t seed = 0)
{
    return qHash(coding::wireString(action), seed);
}

// One action on the suggested topics, optionally about one topic.
struct ChatTopicsRequest {
    ChatTopicAction action = ChatTopicAction::open;
    std::optional<QString> topicId;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatTopicsRequest);

} // namespace palvine
