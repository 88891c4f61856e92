#pragma once

#include "PalvineModels/Agent/AgentCard.h"
#include "PalvineModels/Chat/ChatBeat2.h"
#include "PalvineModels/Chat/ChatReaction.h"
#include "PalvineModels/Chat/MemorySource.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/JSONValue.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace palvine {

// A task that the companion proposes to set up for the user.
struct ChatTaskProposal {
    QString id;
    QString text;
    QString dueAt;

    bool operator==(const ChatTaskProposal&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatTaskProposal);

// A text that the companion suggests keeping in the notebook.
struct ChatNotebookHint {
    QString text;

    bool operator==(const ChatNotebookHint&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatNotebookHint);

// The companion's answer to one chat turn, as the reply stream carries it.
struct ChatReply {
    std::optional<MemorySource> memorySource;
    std::optional<ChatRemembered> remembered;
    std::optional<JSONValue> relationshipProposal;
    std::optional<ChatBeat2> beat2;
    std::optional<QString> lookup;
    std::optional<JSONValue> attachment;
    std::optional<QString> feel;
    std::optional<JSONValue> reaction;
    std::optional<bool> listening;
    std::optional<QString> messageId;
    std::optional<QString> userMessageId;
    QString say;
    std::optional<QString> action;
    std::optional<QString> actionBlocked;
    qint64 affectDelta = 0;
    QStringList suggestedReplies;
    QString source;
    std::optional<QString> sayUrl;
    std::optional<JSONValue> song;
    std::optional<JSONValue> imperfection;
    std::optional<QString> voice;
    std::optional<QString> modelTier;
    std::optional<ChatTaskProposal> taskProposal;
    std::optional<ChatNotebookHint> notebookHint;
    std::optional<AgentCard> agentCard;
    std::optional<QString> agentError;

    // The text to show: a language-model line as it stands, the fixed lines of the other sources
    // from the text table.
    QString displayText(const QString& locale) const;
    QString displayText() const;
    bool isCrisis() const;

    // The moves before and after the line, read from `reaction` of a language-model reply.
    std::optional<ChatReaction> bodyReaction() const;
    std::optional<QString> beforeAction() const;
    // The action to play after the line; a yawn wins, and a companion back at its station plays nothing else.
    std::optional<QString> followUp(bool stationBack) const;
    std::optional<QString> afterAction() const { return followUp(false); }
    // The song to sing when the reply's action is "sing_loop".
    std::optional<JSONValue> songAfter() const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(ChatReply);

} // namespace palvine
