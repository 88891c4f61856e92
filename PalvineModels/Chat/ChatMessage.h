#pragma once

#include "PalvineModels/Chat/ChatCallReceipt.h"
#include "PalvineModels/Chat/ChatFeedbackMark.h"
#include "PalvineModels/Chat/ChatLinkCard.h"
#include "PalvineModels/Chat/ChatWeatherCard.h"
#include "PalvineModels/Chat/MemorySource.h"
#include "PalvineModels/Chat/ReplyVersions.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"

#include <QLatin1String>
#include <QString>
#include <optional>

namespace palvine {

// One message of a conversation between the user and a companion, identified by `id`.
struct ChatMessage {
    std::optional<ReplyVersions> versions;
    std::optional<MemorySource> memorySource;
    std::optional<QString> pinnedMemoryId;
    std::optional<ChatCallReceipt> call;
    QString id;
    QString role;
    QString content;
    std::optional<QString> action;
    std::optional<QString> createdAt;
    std::optional<QString> say2;
    std::optional<ChatLinkCard> linkCard;
    std::optional<ChatWeatherCard> weatherCard;
    std::optional<JSONValue> attachment;
    std::optional<QString> feel;
    std::optional<qint64> feelIntensity;
    std::optional<JSONValue> reaction;
    std::optional<bool> crisis;
    std::optional<JSONValue> relationshipProposal;
    std::optional<QString> source;
    std::optional<ChatFeedbackMark> feedback;

    // Messages the service has not stored yet carry this prefix and a fresh UUID.
    static constexpr QLatin1String localIDPrefix{"local-"};
    // "local-" and a new UUID in its 36-character upper-case form.
    static QString newLocalID();

    // The text the thread shows: the user's own words as written, the companion's with text keys
    // resolved, and the second line after an empty line.
    QString displayContent() const;
    // Whether the message gets a row in the thread at all.
    bool isShown() const;
    bool isRateable() const;
    bool isReportable() const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatMessage);

} // namespace palvine
