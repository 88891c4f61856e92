#include "PalvineKit/ChatThread/NativeChatFeedbackStore.h"

#include "PalvineTransport/Transport/Endpoints/ChatEndpoints.h"
#include "PalvineTransport/Transport/PalvineClient.h"

#include <QPointer>

namespace palvine {

namespace {
const QString dislike = QStringLiteral("dislike");
} // namespace

NativeChatFeedbackStore::NativeChatFeedbackStore(QObject* parent) : QObject(parent) {}

NativeChatFeedbackStore::~NativeChatFeedbackStore() = default;

std::optional<ChatFeedbackMark> NativeChatFeedbackStore::mark(const ChatMessage& message) const
{
    if (m_seen.contains(message.id)) {
        const auto found = m_marks.constFind(message.id);
        return found == m_marks.constEnd() ? std::nullopt : std::optional(*found);
    }
    return message.feedback;
}

bool NativeChatFeedbackStore::sending(const QString& messageID) const
{
    const auto lane = m_lanes.find(messageID);
    return lane != m_lanes.end() && (lane->second.waiting || (lane->second.task && lane->second.task->isRunning()));
}

void NativeChatFeedbackStore::setAsking(std::optional<QString> asking)
{
    if (asking == m_asking)
        return;
    m_asking = std::move(asking);
    emit askingChanged();
}

void NativeChatFeedbackStore::record(const QString& messageID, std::optional<ChatFeedbackMark> mark)
{
    if (mark)
        m_marks.insert(messageID, *mark);
    else
        m_marks.remove(messageID);
    emit marksChanged();
}

void NativeChatFeedbackStore::rate(const QString& kind, const ChatMessage& message, const QString& petID,
                                   PalvineClient* client)
{
    const std::optional<ChatFeedbackMark> current = mark(message);
    std::optional<ChatFeedbackMark> next;
    if (!current || current->value != kind)
        next = ChatFeedbackMark{kind, std::nullopt};
    setAsking(next && next->value == dislike ? std::optional(message.id) : std::nullopt);
    const std::optional<ChatFeedbackMark> previous = mark(message);
    m_seen.insert(message.id);
    record(message.id, next);
    submit(message.id, Change{next, previous, petID, client});
}

void NativeChatFeedbackStore::chooseReason(const QString& reason, const ChatMessage& message, const QString& petID,
                                           PalvineClient* client)
{
    const std::optional<ChatFeedbackMark> current = mark(message);
    std::optional<QString> nextReason = reason;
    if (current && current->reason && *current->reason == reason)
        nextReason.reset();
    // What was shown before this tap is what a failed send restores.
    m_seen.insert(message.id);
    const ChatFeedbackMark next{dislike, nextReason};
    record(message.id, next);
    submit(message.id, Change{next, current, petID, client});
}

void NativeChatFeedbackStore::submit(const QString& messageID, Change change)
{
    Lane& lane = m_lanes[messageID];
    // A change that replaces one never sent takes back to what was shown before that one.
    if (lane.waiting)
        change.previous = lane.waiting->previous;
    lane.waiting = std::move(change);
    if (!lane.task)
        lane.task = std::make_unique<TaskHandle>(this);
    if (!lane.task->isRunning())
        sendNext(messageID);
}

void NativeChatFeedbackStore::sendNext(const QString& messageID)
{
    const auto found = m_lanes.find(messageID);
    if (found == m_lanes.end() || (found->second.task && found->second.task->isRunning()))
        return;
    Lane& lane = found->second;
    if (!lane.waiting) {
        m_lanes.erase(found);
        return;
    }
    const Change change = *lane.waiting;
    lane.waiting.reset();
    const QPointer<PalvineClient> client = change.client;
    lane.task->start(
        [client, change, messageID](CancellationToken token) -> QCoro::Task<void> {
            if (!client)
                throw CancellationError();
            co_await client->chat().sendFeedback(change.petID, messageID, change.sent, token);
        },
        [this, messageID]() {
            // Posted so the finished run is no longer current when the next one starts.
            QMetaObject::invokeMethod(this, [this, messageID] { sendNext(messageID); }, Qt::QueuedConnection);
        },
        [this, messageID, change](const std::exception_ptr&) {
            undo(messageID, change);
            QMetaObject::invokeMethod(this, [this, messageID] { sendNext(messageID); }, Qt::QueuedConnection);
        });
}

void NativeChatFeedbackStore::undo(const QString& messageID, const Change& change)
{
    const auto found = m_marks.constFind(messageID);
    const std::optional<ChatFeedbackMark> entry = found == m_marks.constEnd() ? std::nullopt : std::optional(*found);
    if (entry != change.sent)
        return;
    // A newer change waiting for this one is what the user sees next; it is not taken back here.
    if (const auto lane = m_lanes.find(messageID); lane != m_lanes.end() && lane->second.waiting)
        return;
    record(messageID, change.previous);
}

} // namespace palvine
