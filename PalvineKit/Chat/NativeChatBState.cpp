// Configuration, the mode flags, syncing with the message list, loaded extras, the runner and the notice.
#include "PalvineKit/Chat/NativeChatBState.h"

#include "PalvineKit/Chat/NativeChatBFailure.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>

namespace palvine {

NativeChatBState::NativeChatBState(std::shared_ptr<Clock> clock, QObject* parent)
    : QObject(parent), m_clock(std::move(clock))
{
}

NativeChatBState::~NativeChatBState() = default;

bool NativeChatBState::topicsAllowed() const
{
    return hasService() && m_capabilities.topics && !m_memorial && !m_listening && !m_distressed && !m_saidGoodnight;
}

void NativeChatBState::configure(QString conversation, bool memorial, NativeChatBCapabilities capabilities,
                                 std::shared_ptr<NativeChatBService> service, MessagesHandler onMessages)
{
    m_epoch = QUuid::createUuid();
    m_noticeTask.cancel();
    m_thanksTask.cancel();
    m_conversation = std::move(conversation);
    m_memorial = memorial;
    m_capabilities = capabilities;
    m_service = std::move(service);
    m_onMessages = std::move(onMessages);

    m_wireMemories.clear();
    m_settledReplies.clear();
    m_pinnedIDs.clear();
    m_unavailable.clear();
    m_announced.clear();
    m_removedMemoryIDs.clear();
    m_memories.clear();
    m_alternates.clear();
    m_marks.clear();
    m_rated.clear();
    m_memoryUses.clear();
    m_firstMeeting.clear();
    m_topics.clear();
    m_calls.clear();
    m_topicsOpened = false;
    m_endingCall = false;
    m_busy = false;
    m_listening = false;
    m_distressed = false;
    m_saidGoodnight = false;
    m_showingMemories = false;
    m_callStart.reset(); // cancels a start still running
    m_callID.reset();
    m_newestReplyID.reset();
    m_lastHistoryID.reset();
    m_notice.reset();
    m_lastAnnouncement.reset();
    m_failure.reset();
    m_replacing.reset();
    m_asking.reset();
    m_thanking.reset();
    m_suggestShorter.reset();
    m_failedAlternate.reset();
    m_focusedMemoryID.reset();
    m_selectedTopic.reset();
    m_length = NativeReplyLength::normal;
    notify();
}

void NativeChatBState::setMemorial(bool memorial)
{
    assign(m_memorial, memorial);
    if (!memorial)
        return;
    assign(m_topics, QList<NativeChatTopic>());
    if (m_notice && m_notice->kind == Notice::Kind::remembered) {
        m_noticeTask.cancel();
        assign(m_notice, std::optional<Notice>());
    }
}

void NativeChatBState::update(std::optional<bool> listening, std::optional<bool> distressed,
                              std::optional<bool> saidGoodnight)
{
    if (listening)
        assign(m_listening, *listening);
    if (distressed)
        assign(m_distressed, *distressed);
    if (saidGoodnight)
        assign(m_saidGoodnight, *saidGoodnight);
    if (!topicsAllowed())
        assign(m_topics, QList<NativeChatTopic>());
}

void NativeChatBState::clearFirstMeeting()
{
    assign(m_firstMeeting, QStringList());
}

void NativeChatBState::sync(const QList<ChatMessage>& messages, bool reset)
{
    const std::optional<QString> last = messages.isEmpty() ? std::nullopt : std::optional<QString>(messages.last().id);
    if (reset || last != m_lastHistoryID)
        assign(m_selectedTopic, std::optional<NativeChatTopic>());
    if (reset)
        assign(m_topics, QList<NativeChatTopic>());
    if (messages.isEmpty()) {
        assign(m_lastHistoryID, std::optional<QString>());
        assign(m_newestReplyID, std::optional<QString>());
        return;
    }

    qsizetype lastUser = -1;
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (messages.at(i).role == QLatin1String("user")) {
            lastUser = i;
            break;
        }
    }
    bool settledAny = false;
    for (qsizetype i = 0; i < lastUser; ++i) {
        const ChatMessage& message = messages.at(i);
        if (!message.isRateable())
            continue;
        if (const auto entry = m_alternates.find(message.id); entry != m_alternates.end() && !entry->second.settled()) {
            entry->second.settle();
            settledAny = true;
        }
        if (!m_settledReplies.contains(message.id)) {
            m_settledReplies.insert(message.id);
            settledAny = true;
        }
    }
    if (settledAny)
        notify();

    const ChatMessage& newest = messages.last();
    assign(m_lastHistoryID, std::optional<QString>(newest.id));
    assign(m_newestReplyID, !reset && newest.isRateable() ? std::optional<QString>(newest.id) : std::nullopt);
}

void NativeChatBState::applyExtras(Extras extras, const QDateTime& now)
{
    if (extras.memories)
        assign(m_memories, std::move(*extras.memories));
    if (extras.firstMeeting) {
        const QStringList lines = m_capabilities.firstMeeting ? extras.firstMeeting->mid(0, shownLimit) : QStringList();
        assign(m_firstMeeting, lines);
    }
    if (extras.memoryUses)
        assign(m_memoryUses, std::move(*extras.memoryUses));
    if (extras.topics) {
        QList<NativeChatTopic> kept;
        if (topicsAllowed()) {
            for (const NativeChatTopic& topic : *extras.topics) {
                if (!topic.text.trimmed().isEmpty() && kept.size() < shownLimit)
                    kept.append(topic);
            }
        }
        assign(m_topics, kept);
    }
    if (extras.calls)
        assign(m_calls, m_capabilities.callFollowUp ? *extras.calls : QList<NativeChatCall>());
    if (extras.length)
        assign(m_length, *extras.length);

    QList<NativeChatMemory> memories = m_memories;
    QStringList announceable;
    for (const NativeChatMemory& memory : extras.newMemories) {
        const bool known = std::any_of(memories.cbegin(), memories.cend(),
                                       [&](const NativeChatMemory& held) { return held.id == memory.id; });
        if (!known)
            memories.append(memory);
        if (memory.canAnnounce())
            announceable.append(memory.id);
    }
    assign(m_memories, std::move(memories));
    if (memoriesEnabled() && !m_memorial && !announceable.isEmpty())
        showRemembered(announceable, now);
}

void NativeChatBState::showRemembered(QStringList ids, const QDateTime& now)
{
    if (m_lastAnnouncement && m_lastAnnouncement->secsTo(now) < announcementSpacingSeconds)
        return;
    assign(m_lastAnnouncement, std::optional<QDateTime>(now));
    showNotice(Notice::remembered(std::move(ids)));
}

QString NativeChatBState::failureText(const std::exception_ptr& error) const
{
    return NativeCopy::text(NativeChatBFailure::textKeyFor(error), NativeCopy::locale());
}

void NativeChatBState::reportFailure(const std::exception_ptr& error, Feature feature)
{
    if (NativeChatBFailure::isNotFound(error))
        markUnavailable(feature);
    else
        assign(m_failure, std::optional<QString>(failureText(error)));
}

QCoro::Task<void> NativeChatBState::run(std::optional<Feature> feature, Operation operation)
{
    if (m_busy || !m_service)
        co_return;
    const QPointer<NativeChatBState> self(this);
    assign(m_busy, true);
    assign(m_failure, std::optional<QString>());
    const QUuid epoch = m_epoch;
    std::shared_ptr<NativeChatBService> service = m_service;
    std::exception_ptr error;
    try {
        QCoro::Task<void> work = operation(service, m_conversation);
        co_await std::move(work);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return;
    if (!error || isCancellation(error)) {
        endBusy(epoch);
        co_return;
    }
    if (m_epoch != epoch)
        co_return;
    if (feature && NativeChatBFailure::isNotFound(error))
        markUnavailable(*feature);
    else if (NativeChatBFailure::codeOf(error) == QLatin1String("memory_pinned_full"))
        showNotice(Notice::cap());
    else
        assign(m_failure, std::optional<QString>(failureText(error)));
    endBusy(epoch);
}

void NativeChatBState::endBusy(QUuid epoch)
{
    if (m_epoch == epoch)
        assign(m_busy, false);
}

void NativeChatBState::markUnavailable(Feature feature)
{
    m_unavailable.insert(feature);
    NativeChatBCapabilities capabilities = m_capabilities;
    switch (feature) {
    case Feature::alternates:
        capabilities.alternates = false;
        break;
    case Feature::pins:
        capabilities.pins = false;
        break;
    case Feature::pairedFeedback:
        capabilities.pairedFeedback = false;
        break;
    case Feature::replyLength:
        capabilities.replyLength = false;
        break;
    case Feature::topics:
        capabilities.topics = false;
        assign(m_topics, QList<NativeChatTopic>());
        break;
    case Feature::callFollowUp:
        capabilities.callFollowUp = false;
        break;
    }
    assign(m_capabilities, capabilities);
    notify();
}

void NativeChatBState::switchOn(Feature feature)
{
    if (m_unavailable.contains(feature))
        return;
    NativeChatBCapabilities capabilities = m_capabilities;
    switch (feature) {
    case Feature::alternates:
        capabilities.alternates = true;
        break;
    case Feature::pins:
        capabilities.pins = true;
        break;
    case Feature::pairedFeedback:
        capabilities.pairedFeedback = true;
        break;
    case Feature::replyLength:
        capabilities.replyLength = true;
        break;
    case Feature::topics:
        capabilities.topics = true;
        break;
    case Feature::callFollowUp:
        capabilities.callFollowUp = true;
        break;
    }
    assign(m_capabilities, capabilities);
}

void NativeChatBState::showNotice(Notice notice)
{
    m_noticeTask.cancel();
    assign(m_notice, std::optional<Notice>(std::move(notice)));
    m_noticeTask.start([this](TaskRun run) -> QCoro::Task<void> {
        co_await run(m_clock->sleep(noticeDuration, run.token()));
        assign(m_notice, std::optional<Notice>());
    });
}

void NativeChatBState::dismissNotice()
{
    m_noticeTask.cancel();
    assign(m_notice, std::optional<Notice>());
}

} // namespace palvine
