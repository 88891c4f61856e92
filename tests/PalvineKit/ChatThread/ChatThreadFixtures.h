#pragma once

#include "PalvineKit/ChatThread/NativeChatPacing.h"
#include "PalvineKit/ChatThread/NativeChatThreadState.h"
#include "PalvineModels/ChatFailures/NativeReplyPacing.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace palvine::test {

// The conversation's pacer and chat state belong to the chat state's own work, not to these views;
// these stand-ins hold the values the views read so each case can set them directly.
class StandInPacer : public NativeChatPacing {
public:
    std::optional<QString> id;
    QStringList pieces;
    int visible = 0;
    bool interrupted = false;
    QList<bool> reduceMotionWrites;

    void pace(const QString& messageID, const QString& text, int shown)
    {
        id = messageID;
        pieces = NativeReplyPacing(text).bubbles;
        visible = shown;
        emit changed();
    }
    std::optional<QString> messageID() const override { return id; }
    QStringList bubbles() const override { return pieces; }
    int visibleCount() const override { return visible; }
    void setReduceMotion(bool reduceMotion) override
    {
        reduceMotionWrites << reduceMotion;
        if (reduceMotion) {
            interrupted = true;
            visible = static_cast<int>(pieces.size());
            emit changed();
        }
    }
    QStringList streamingBubbles(const QString& text) const override
    {
        const QStringList all = NativeReplyPacing(text).bubbles;
        return interrupted || all.size() <= 1 ? all : all.mid(0, 1);
    }
};

class StandInThreadState : public NativeChatThreadState {
public:
    QHash<QString, QString> versions;
    std::optional<QString> replacingID;
    QSet<QString> pinned;
    QHash<QString, NativeMemoryUse> uses;
    QStringList opened;

    QString displayText(const ChatMessage& message) const override
    {
        return versions.value(message.id, message.displayContent());
    }
    std::optional<QString> replacing() const override { return replacingID; }
    bool isPinned(const QString& messageID) const override { return pinned.contains(messageID); }
    std::optional<NativeMemoryUse> memoryUse(const QString& replyID) const override
    {
        const auto found = uses.constFind(replyID);
        return found == uses.constEnd() ? std::nullopt : std::optional(*found);
    }
    void openMemory(const QString& memoryID) override { opened << memoryID; }
    void announce() { emit changed(); }
};

} // namespace palvine::test
