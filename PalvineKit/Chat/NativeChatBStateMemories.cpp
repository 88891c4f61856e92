// Memories and pins, and folding the loaded history and a finished reply into the chat state.
#include "PalvineKit/Chat/NativeChatBState.h"

#include "PalvineModels/Chat/MemoryTextRules.h"
#include "PalvineModels/ChatFailures/NativeReplyPacing.h"
#include "PalvineModels/Text/NativeCopy.h"

#include <QPointer>

#include <algorithm>

namespace palvine {

namespace {

bool hasID(const QList<NativeChatMemory>& memories, const QString& id)
{
    return std::any_of(memories.cbegin(), memories.cend(), [&](const NativeChatMemory& m) { return m.id == id; });
}

} // namespace

QList<NativeChatMemory> NativeChatBState::pinnedMemories() const
{
    QList<NativeChatMemory> pinned;
    for (const NativeChatMemory& memory : m_memories) {
        if (memory.pinnedMessageID)
            pinned.append(memory);
    }
    return pinned;
}

QList<NativeChatMemory> NativeChatBState::memories(NativeMemoryGroup group) const
{
    QList<NativeChatMemory> listed;
    for (const NativeChatMemory& memory : m_memories) {
        if (memory.group == group && !memory.pinnedMessageID)
            listed.append(memory);
    }
    std::stable_sort(listed.begin(), listed.end(),
                     [](const NativeChatMemory& a, const NativeChatMemory& b) { return a.createdAt > b.createdAt; });
    return listed;
}

bool NativeChatBState::isPinned(const QString& messageID) const
{
    if (m_pinnedIDs.contains(messageID))
        return true;
    const auto entry = m_alternates.find(messageID);
    for (const NativeChatMemory& memory : m_memories) {
        if (memory.pinnedMessageID != messageID)
            continue;
        if (entry == m_alternates.end() || memory.content == entry->second.selected())
            return true;
    }
    return false;
}

std::optional<NativeMemoryUse> NativeChatBState::memoryUse(const QString& messageID) const
{
    if (!memoriesEnabled() || m_memorial)
        return std::nullopt;
    const auto use = m_memoryUses.find(messageID);
    if (use == m_memoryUses.end() || !use->second.memory.canAttribute())
        return std::nullopt;
    return use->second;
}

QCoro::Task<void> NativeChatBState::togglePin(ChatMessage message)
{
    if (!pinsEnabled() || m_busy)
        co_return;
    std::optional<QString> pinned;
    if (const auto entry = m_pinnedIDs.find(message.id); entry != m_pinnedIDs.end()) {
        pinned = entry->second;
    } else {
        const QString current = displayText(message);
        for (const NativeChatMemory& memory : m_memories) {
            if (memory.pinnedMessageID == message.id && memory.content == current) {
                pinned = memory.id;
                break;
            }
        }
    }
    if (pinned) {
        QCoro::Task<void> removing = removeMemory(*pinned);
        co_await std::move(removing);
        co_return;
    }
    if (pinnedMemories().size() >= pinLimit) {
        showNotice(Notice::cap());
        co_return;
    }
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    Operation operation = [self, epoch, message](std::shared_ptr<NativeChatBService> service,
                                                 QString petID) -> QCoro::Task<void> {
        CompanionMemory memory = co_await service->pin(petID, message);
        if (!self || self->m_epoch != epoch)
            co_return;
        self->absorb(memory);
        self->m_pinnedIDs[message.id] = memory.id;
        self->showNotice(Notice::pinned(message.id));
    };
    QCoro::Task<void> running = run(Feature::pins, std::move(operation));
    co_await std::move(running);
}

QCoro::Task<void> NativeChatBState::removeMemory(QString id)
{
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    Operation operation = [self, epoch, id](std::shared_ptr<NativeChatBService> service,
                                            QString petID) -> QCoro::Task<void> {
        co_await service->deleteMemory(petID, id);
        if (!self || self->m_epoch != epoch)
            co_return;
        QList<NativeChatMemory> memories = self->m_memories;
        memories.removeIf([&](const NativeChatMemory& memory) { return memory.id == id; });
        self->assign(self->m_memories, std::move(memories));
        self->m_wireMemories.erase(id);
        self->m_removedMemoryIDs.insert(id);
        std::erase_if(self->m_pinnedIDs, [&](const auto& entry) { return entry.second == id; });
        std::erase_if(self->m_memoryUses, [&](const auto& entry) { return entry.second.memory.id == id; });
        self->m_noticeTask.cancel();
        self->m_notice.reset();
        self->notify();
    };
    QCoro::Task<void> running = run(std::nullopt, std::move(operation));
    co_await std::move(running);
}

QCoro::Task<void> NativeChatBState::reviseMemory(QString id, QString content, bool confirm)
{
    const auto record = m_wireMemories.find(id);
    if (record == m_wireMemories.end())
        co_return;
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    CompanionMemory memory = record->second;
    Operation operation = [self, epoch, memory, content, confirm](std::shared_ptr<NativeChatBService> service,
                                                                  QString petID) -> QCoro::Task<void> {
        CompanionMemory revised = co_await service->reviseMemory(petID, content, memory, confirm);
        if (self && self->m_epoch == epoch)
            self->absorb(revised);
    };
    QCoro::Task<void> running = run(std::nullopt, std::move(operation));
    co_await std::move(running);
}

QCoro::Task<void> NativeChatBState::confirmMemory(QString id)
{
    const auto record = m_wireMemories.find(id);
    if (record == m_wireMemories.end())
        co_return;
    QCoro::Task<void> revising = reviseMemory(id, record->second.content, true);
    co_await std::move(revising);
}

void NativeChatBState::absorb(const CompanionMemory& memory)
{
    m_wireMemories.insert_or_assign(memory.id, memory);
    QList<NativeChatMemory> memories = m_memories;
    bool seen = false;
    for (const NativeChatMemory& held : memories) {
        if (held.id == memory.id) {
            seen = held.seen;
            break;
        }
    }
    memories.removeIf([&](const NativeChatMemory& held) { return held.id == memory.id; });
    NativeChatMemory converted = nativeChatMemory(memory);
    converted.seen = seen;
    memories.append(converted);
    m_memories = std::move(memories);
    m_capabilities.memories = true;
    notify();
}

void NativeChatBState::markSeen(const QString& memoryID)
{
    for (NativeChatMemory& memory : m_memories) {
        if (memory.id == memoryID) {
            if (!memory.seen) {
                memory.seen = true;
                notify();
            }
            return;
        }
    }
}

void NativeChatBState::focusMemory(std::optional<QString> id)
{
    assign(m_focusedMemoryID, std::move(id));
    assign(m_showingMemories, true);
}

NativeChatMemory NativeChatBState::sourceMemory(const QString& id, const QString& content, const QDateTime& now)
{
    NativeChatMemory memory;
    memory.id = id;
    memory.content = content;
    memory.group = NativeMemoryGroup::mind;
    memory.sensitivity = NativeMemorySensitivity::ordinary;
    memory.createdAt = now;
    memory.speaker = QStringLiteral("user");
    return memory;
}

void NativeChatBState::applyHistory(const QList<ChatMessage>& messages,
                                    const std::optional<QList<CompanionMemory>>& memories,
                                    const std::optional<JSONValue>& settings, const std::optional<ChatReply>& reply)
{
    if (memories) {
        m_wireMemories.clear();
        QList<NativeChatMemory> converted;
        bool anyPinnedValue = false;
        for (const CompanionMemory& memory : *memories) {
            m_wireMemories.insert_or_assign(memory.id, memory);
            converted.append(nativeChatMemory(memory));
            anyPinnedValue = anyPinnedValue || memory.pinned.has_value();
        }
        m_memories = std::move(converted);
        if (anyPinnedValue) {
            m_capabilities.memories = true;
            switchOn(Feature::pins);
        }
        notify();
    }

    if (settings) {
        const QString wanted = (*settings)["reply_length"].string();
        std::optional<NativeReplyLength> length;
        if (wanted == QLatin1String("short"))
            length = NativeReplyLength::short_;
        else if (wanted == QLatin1String("normal"))
            length = NativeReplyLength::normal;
        if (length && !m_unavailable.contains(Feature::replyLength)) {
            switchOn(Feature::replyLength);
            assign(m_length, *length);
        }
    }

    for (const ChatMessage& message : messages) {
        if (message.versions) {
            switchOn(Feature::alternates);
            switchOn(Feature::pairedFeedback);
            NativeReplyAlternates entry(*message.versions);
            if ((message.versions->settled || m_settledReplies.contains(message.id)) && !entry.settled())
                entry.settle();
            m_alternates.insert_or_assign(message.id, entry);
            if (message.versions->settled)
                m_settledReplies.insert(message.id);
        }
        if (message.feedback && message.feedback->reason &&
            (ChatFeedbackMark::positiveReasons().contains(*message.feedback->reason) ||
             ChatFeedbackMark::negativeReasons().contains(*message.feedback->reason)))
            switchOn(Feature::pairedFeedback);
        if (message.pinnedMemoryId)
            switchOn(Feature::pins);
        if (message.pinnedMemoryId && !m_removedMemoryIDs.contains(*message.pinnedMemoryId))
            m_pinnedIDs.insert_or_assign(message.id, *message.pinnedMemoryId);
        else
            m_pinnedIDs.erase(message.id);
        if (message.call)
            switchOn(Feature::callFollowUp);
        recordMemoryUse(message.memorySource, message.id, displayText(message));
    }
    if (!messages.isEmpty())
        notify();

    if (!reply)
        return;
    if (reply->messageId)
        recordMemoryUse(reply->memorySource, *reply->messageId, reply->displayText(NativeCopy::locale()));
    if (reply->remembered && !m_memorial && !m_announced.contains(reply->remembered->id)) {
        const QDateTime now = m_clock->wallNow();
        m_announced.insert(reply->remembered->id);
        m_capabilities.memories = true;
        const NativeChatMemory record = sourceMemory(reply->remembered->id, reply->remembered->content, now);
        if (!hasID(m_memories, record.id))
            m_memories.append(record);
        notify();
        if (m_service)
            showRemembered({record.id}, now);
    }
}

void NativeChatBState::recordMemoryUse(const std::optional<MemorySource>& source, const QString& messageID,
                                       const QString& text)
{
    const bool removed = m_memoryUses.erase(messageID) > 0;
    if (!source || m_memorial || m_removedMemoryIDs.contains(source->id)) {
        if (removed)
            notify();
        return;
    }
    m_capabilities.memories = true;
    const QStringList bubbles = NativeReplyPacing(text).bubbles;
    qint64 index = bubbles.isEmpty() ? 0 : bubbles.size() - 1;
    for (qsizetype i = 0; i < bubbles.size(); ++i) {
        if (bubbles.at(i).contains(source->quote)) {
            index = i;
            break;
        }
    }
    m_memoryUses.insert_or_assign(messageID,
                                  NativeMemoryUse{sourceMemory(source->id, source->text, m_clock->wallNow()), index});
    notify();
}

} // namespace palvine
