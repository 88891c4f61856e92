#include "PalvineModels/Agent/AgentCard.h"

#include <algorithm>

namespace palvine {

bool isOpen(AgentTaskStatus status)
{
    switch (status) {
    case AgentTaskStatus::queued:
    case AgentTaskStatus::running:
    case AgentTaskStatus::waitingYou:
    case AgentTaskStatus::waitingDevice:
    case AgentTaskStatus::reconciling:
    case AgentTaskStatus::canceling:
        return true;
    case AgentTaskStatus::done:
    case AgentTaskStatus::partial:
    case AgentTaskStatus::failed:
    case AgentTaskStatus::canceled:
    case AgentTaskStatus::unverified:
        return false;
    }
    return false;
}

bool AgentCard::accepts(const AgentCard& incoming) const
{
    if (!canonicallyEqual(incoming.taskId, taskId))
        return false;
    if (incoming.viewRevision != viewRevision)
        return incoming.viewRevision > viewRevision;
    // Same revision: only a changed live digest makes it a new snapshot.
    return !canonicallyEqual(incoming.liveDigest, liveDigest);
}

bool AgentCard::needsConfirmation() const
{
    return approval && approval->status == QLatin1String("open") && status == AgentTaskStatus::waitingYou;
}

bool AgentCard::isWithdrawn() const
{
    if (reminders.isEmpty())
        return false;
    return std::all_of(reminders.begin(), reminders.end(), [](const AgentLiveReminder& reminder) {
        return reminder.status == QLatin1String("canceled") || reminder.status == QLatin1String("deleted");
    });
}

bool AgentCard::hasWriteProof() const
{
    return std::any_of(envelope.results.begin(), envelope.results.end(), [](const AgentResult& result) {
        const bool writes = result.kind == AgentDeliveryKind::reminder || result.kind == AgentDeliveryKind::event ||
                            result.kind == AgentDeliveryKind::note;
        return writes && result.evidence.has_value() && result.receipt.has_value();
    });
}

} // namespace palvine
