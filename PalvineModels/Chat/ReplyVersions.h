#pragma once

#include "PalvineModels/Chat/ChatFeedbackMark.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// The versions of one companion reply as the service keeps them. `selected` is taken as it comes;
// the chat screen's alternates clamp it.
struct ReplyVersions {
    struct Item {
        QString content;
        std::optional<ChatFeedbackMark> feedback;

        bool operator==(const Item&) const = default;

        static const auto& codingFields();
    };

    QList<Item> items;
    qint64 selected = 0;
    bool settled = false;

    bool operator==(const ReplyVersions&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ReplyVersions::Item);
PALVINE_CODING_DECLARE(ReplyVersions);

} // namespace palvine
