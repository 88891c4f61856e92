#pragma once

#include "PalvineKit/ChatCards/NativeChatControlState.h"

#include <QStringList>

namespace palvine::test {

// The chat state belongs to its own work, not to these controls; this stand-in holds the values the
// controls read and records the operations they call.
class StandInControlState : public NativeChatControlState {
public:
    bool service = true;
    NativeChatBCapabilities caps;
    NativeReplyLength chosen = NativeReplyLength::normal;
    bool working = false;
    QList<NativeChatCall> callList;
    std::optional<NativeChatNotice> current;
    QList<CompanionMemory> memoryList;
    QList<NativeChatTopic> topicList;
    bool topicsShown = true;
    QStringList calls_; // what the controls asked for, in order

    void announce() { emit changed(); }

    bool hasService() const override { return service; }
    NativeChatBCapabilities capabilities() const override { return caps; }
    NativeReplyLength length() const override { return chosen; }
    bool busy() const override { return working; }
    QList<NativeChatCall> calls() const override { return callList; }
    std::optional<NativeChatNotice> notice() const override { return current; }
    QList<CompanionMemory> memories() const override { return memoryList; }
    QList<CompanionMemory> pinnedMemories() const override
    {
        QList<CompanionMemory> pinned;
        for (const CompanionMemory& memory : memoryList)
            if (memory.sourceMessageId)
                pinned << memory;
        return pinned;
    }
    QList<NativeChatTopic> topics() const override { return topicList; }
    bool showsTopics() const override { return topicsShown; }

    void setLength(NativeReplyLength length) override
    {
        calls_ << QStringLiteral("setLength:") + coding::wireString(length);
    }
    void openMemories(std::optional<QString> memoryID) override
    {
        calls_ << QStringLiteral("openMemories:") + memoryID.value_or(QStringLiteral("-"));
    }
    void dismissNotice() override { calls_ << QStringLiteral("dismissNotice"); }
    void togglePin(const ChatMessage& message) override { calls_ << QStringLiteral("togglePin:") + message.id; }
    void loadTopics() override { calls_ << QStringLiteral("loadTopics"); }
    void stopTopics() override { calls_ << QStringLiteral("stopTopics"); }
    void checkTopics() override { calls_ << QStringLiteral("checkTopics"); }
    void pickTopic(const QString& id) override { calls_ << QStringLiteral("pickTopic:") + id; }
    void dismissTopic(const QString& id) override { calls_ << QStringLiteral("dismissTopic:") + id; }
    void skipTopics() override { calls_ << QStringLiteral("skipTopics"); }
};

} // namespace palvine::test
