#pragma once

#include "PalvineKit/ChatThread/NativeChatFeedbackState.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace palvine::test {

// The chat state belongs to its own work, not to these views; this stand-in holds the values the
// feedback row and the reply menu read and records the operations they call.
class StandInFeedbackState : public NativeChatFeedbackState {
public:
    bool service = true;
    NativeChatBCapabilities caps;
    bool working = false;
    QHash<QString, ChatFeedbackMark> marks;
    std::optional<QString> askingID, thankingID, shorterID, replacingID;
    QHash<QString, NativeReplyAlternates> versions;
    bool vary = false;
    QSet<QString> pinned;
    QStringList calls_;

    void announce() { emit changed(); }

    bool hasService() const override { return service; }
    NativeChatBCapabilities capabilities() const override { return caps; }
    bool busy() const override { return working; }
    std::optional<ChatFeedbackMark> mark(const ChatMessage& message) const override
    {
        const auto found = marks.constFind(message.id);
        return found == marks.constEnd() ? message.feedback : std::optional(*found);
    }
    std::optional<QString> asking() const override { return askingID; }
    std::optional<QString> thanking() const override { return thankingID; }
    std::optional<QString> suggestShorter() const override { return shorterID; }
    std::optional<QString> replacing() const override { return replacingID; }
    std::optional<NativeReplyAlternates> alternates(const QString& replyID) const override
    {
        const auto found = versions.constFind(replyID);
        return found == versions.constEnd() ? std::nullopt : std::optional(*found);
    }
    bool canVary(const ChatMessage&) const override { return vary; }
    bool isPinned(const QString& id) const override { return pinned.contains(id); }
    QString displayText(const ChatMessage& message) const override
    {
        const auto found = versions.constFind(message.id);
        return found == versions.constEnd() ? message.displayContent() : found->selected();
    }
    void rate(const QString& kind, const ChatMessage& message) override
    {
        calls_ << QStringLiteral("rate:") + kind + QLatin1Char(':') + message.id;
    }
    void chooseReason(const QString& reason, const ChatMessage&) override
    {
        calls_ << QStringLiteral("reason:") + reason;
    }
    void closeReasons() override { calls_ << QStringLiteral("close"); }
    void alternate(const ChatMessage&) override { calls_ << QStringLiteral("alternate"); }
    void step(const ChatMessage&, int by) override { calls_ << QStringLiteral("step:") + QString::number(by); }
    void setLength(NativeReplyLength length) override
    {
        calls_ << QStringLiteral("length:") + coding::wireString(length);
    }
    void togglePin(const ChatMessage& message) override { calls_ << QStringLiteral("pin:") + message.id; }
};

} // namespace palvine::test
