// Reply versions, like and dislike marks with their reasons, and the reply length.
#include "PalvineKit/Chat/NativeChatBState.h"

#include <QPointer>

namespace palvine {

bool NativeChatBState::canRegenerate(const ChatMessage& message) const
{
    if (!m_service || !m_capabilities.alternates || !message.isRateable() || m_newestReplyID != message.id)
        return false;
    const auto entry = m_alternates.find(message.id);
    if (entry != m_alternates.end() && entry->second.settled())
        return false;
    return !m_settledReplies.contains(message.id);
}

QString NativeChatBState::displayText(const ChatMessage& message) const
{
    const auto entry = m_alternates.find(message.id);
    return entry != m_alternates.end() ? entry->second.selected() : message.displayContent();
}

QCoro::Task<void> NativeChatBState::regenerate(ChatMessage message)
{
    if (!canRegenerate(message) || m_busy)
        co_return;
    const auto entry = m_alternates.find(message.id);
    const NativeReplyAlternates versions =
        entry != m_alternates.end() ? entry->second : NativeReplyAlternates(message.displayContent(), QStringList(), 0);
    if (!versions.canAdd())
        co_return;
    assign(m_replacing, std::optional<QString>(message.id));
    assign(m_failedAlternate, std::optional<QString>());

    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    Operation operation = [self, epoch, message](std::shared_ptr<NativeChatBService> service,
                                                 QString petID) -> QCoro::Task<void> {
        const ChatRegenerateResponse answer = co_await service->regenerate(petID, message.id);
        if (self && self->m_epoch == epoch && self->m_newestReplyID == message.id)
            self->applyVersions(answer, message);
    };
    QCoro::Task<void> running = run(Feature::alternates, std::move(operation));
    co_await std::move(running);
    if (!self || m_epoch != epoch)
        co_return;
    assign(m_replacing, std::optional<QString>());
    if (m_failure)
        assign(m_failedAlternate, std::optional<QString>(message.id));
}

QCoro::Task<void> NativeChatBState::moveVersion(qint64 offset, ChatMessage message)
{
    if (!canRegenerate(message) || m_busy)
        co_return;
    const auto entry = m_alternates.find(message.id);
    if (entry == m_alternates.end())
        co_return;
    NativeReplyAlternates moved = entry->second;
    moved.move(offset);
    const qint64 index = moved.index();

    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    Operation operation = [self, epoch, message, index](std::shared_ptr<NativeChatBService> service,
                                                        QString petID) -> QCoro::Task<void> {
        const ChatRegenerateResponse answer = co_await service->selectVersion(petID, message.id, index);
        if (self && self->m_epoch == epoch)
            self->applyVersions(answer, message);
    };
    QCoro::Task<void> running = run(Feature::alternates, std::move(operation));
    co_await std::move(running);
}

void NativeChatBState::applyVersions(const ChatRegenerateResponse& answer, const ChatMessage& message)
{
    const QString& id = answer.messageId;
    m_alternates.insert_or_assign(id, NativeReplyAlternates(answer.versions));
    if (answer.pinnedMemoryId)
        m_pinnedIDs.insert_or_assign(id, *answer.pinnedMemoryId);
    else
        m_pinnedIDs.erase(id);
    m_rated.insert(id);
    const qint64 selected = answer.versions.selected;
    std::optional<ChatFeedbackMark> mark;
    if (selected >= 0 && selected < answer.versions.items.size())
        mark = answer.versions.items.at(selected).feedback;
    if (mark)
        m_marks.insert_or_assign(id, *mark);
    else
        m_marks.erase(id);
    recordMemoryUse(answer.memorySource, id, answer.content);
    notify();

    if (!m_onMessages)
        return;
    ChatMessage rebuilt;
    rebuilt.id = id;
    rebuilt.role = QStringLiteral("pet");
    rebuilt.content = answer.content;
    rebuilt.createdAt = message.createdAt;
    rebuilt.source = QStringLiteral("llm");
    rebuilt.feedback = mark;
    rebuilt.versions = answer.versions;
    rebuilt.memorySource = answer.memorySource;
    rebuilt.pinnedMemoryId = answer.pinnedMemoryId;
    m_onMessages({rebuilt});
}

std::optional<ChatFeedbackMark> NativeChatBState::feedbackMark(const ChatMessage& message) const
{
    if (!m_rated.contains(message.id))
        return message.feedback;
    const auto mark = m_marks.find(message.id);
    return mark != m_marks.end() ? std::optional<ChatFeedbackMark>(mark->second) : std::nullopt;
}

QCoro::Task<void> NativeChatBState::sendMark(ChatMessage message, std::optional<QString> value,
                                             std::optional<QString> reason)
{
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    Operation operation = [self, epoch, message, value, reason](std::shared_ptr<NativeChatBService> service,
                                                                QString petID) -> QCoro::Task<void> {
        const std::optional<ChatFeedbackMark> stored = co_await service->feedback(petID, message.id, value, reason);
        if (!self || self->m_epoch != epoch)
            co_return;
        self->m_rated.insert(message.id);
        if (stored)
            self->m_marks.insert_or_assign(message.id, *stored);
        else
            self->m_marks.erase(message.id);
        self->notify();
    };
    QCoro::Task<void> running = run(Feature::pairedFeedback, std::move(operation));
    co_await std::move(running);
}

QCoro::Task<void> NativeChatBState::rate(QString value, ChatMessage message)
{
    if (!pairedFeedbackEnabled() || m_busy)
        co_return;
    const std::optional<ChatFeedbackMark> current = feedbackMark(message);
    std::optional<QString> next;
    if (!current || current->value != value)
        next = value;
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    QCoro::Task<void> sending = sendMark(message, next, std::nullopt);
    co_await std::move(sending);
    if (!self || m_epoch != epoch || m_failure)
        co_return;
    assign(m_asking, next ? std::optional<QString>(message.id) : std::nullopt);
}

QCoro::Task<void> NativeChatBState::giveReason(QString reason, ChatMessage message)
{
    if (m_busy)
        co_return;
    const std::optional<ChatFeedbackMark> current = feedbackMark(message);
    if (!current)
        co_return;
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    QCoro::Task<void> sending = sendMark(message, current->value, reason);
    co_await std::move(sending);
    if (!self || m_epoch != epoch || m_failure)
        co_return;
    assign(m_asking, std::optional<QString>());
    assign(m_thanking, std::optional<QString>(message.id));
    const bool offerShorter = reason == QLatin1String("too_long") && lengthEnabled();
    assign(m_suggestShorter, offerShorter ? std::optional<QString>(message.id) : std::nullopt);
    m_thanksTask.start([this](TaskRun run) -> QCoro::Task<void> {
        co_await run(m_clock->sleep(thanksDuration, run.token()));
        assign(m_thanking, std::optional<QString>());
    });
}

void NativeChatBState::stopAsking()
{
    assign(m_asking, std::optional<QString>());
}

QCoro::Task<void> NativeChatBState::setLength(NativeReplyLength length)
{
    if (!lengthEnabled())
        co_return;
    const QPointer<NativeChatBState> self(this);
    const QUuid epoch = m_epoch;
    Operation operation = [self, epoch, length](std::shared_ptr<NativeChatBService> service,
                                                QString petID) -> QCoro::Task<void> {
        co_await service->setReplyLength(petID, length);
        if (!self || self->m_epoch != epoch)
            co_return;
        self->assign(self->m_length, length);
        self->assign(self->m_suggestShorter, std::optional<QString>());
    };
    QCoro::Task<void> running = run(Feature::replyLength, std::move(operation));
    co_await std::move(running);
}

} // namespace palvine
