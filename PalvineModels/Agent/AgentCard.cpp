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

namespace palvine {

const auto& AgentLiveReminder::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(
        field("actionId", &AgentLiveReminder::actionId), field("reminderId", &AgentLiveReminder::reminderId),
        field("status", &AgentLiveReminder::status), field("text", &AgentLiveReminder::text),
        field("dueAt", &AgentLiveReminder::dueAt));
    return fields;
}

PALVINE_CODING_DEFINE(AgentLiveReminder);

const auto& AgentPresentation::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(
        field("statusText", &AgentPresentation::statusText), field("statusTone", &AgentPresentation::statusTone),
        field("labels", &AgentPresentation::labels), field("fallbackText", &AgentPresentation::fallbackText));
    return fields;
}

PALVINE_CODING_DEFINE(AgentPresentation);

const auto& AgentCard::codingFields()
{
    using coding::field;
    static const auto fields = std::make_tuple(
        field("taskId", &AgentCard::taskId), field("companionId", &AgentCard::companionId),
        field("status", &AgentCard::status), field("viewRevision", &AgentCard::viewRevision),
        field("liveDigest", &AgentCard::liveDigest), field("goal", &AgentCard::goal),
        field("envelope", &AgentCard::envelope), field("reminders", &AgentCard::reminders),
        field("presentation", &AgentCard::presentation), field("confirmationRows", &AgentCard::confirmationRows),
        field("approval", &AgentCard::approval));
    return fields;
}

PALVINE_CODING_DEFINE(AgentCard);

} // namespace palvine

namespace palvine {

bool AgentLiveReminder::operator==(const AgentLiveReminder& other) const
{
    return canonicallyEqualFields(*this, other);
}

bool AgentPresentation::operator==(const AgentPresentation& other) const
{
    return canonicallyEqualFields(*this, other);
}

bool AgentCard::operator==(const AgentCard& other) const
{
    return canonicallyEqualFields(*this, other);
}

} // namespace palvine
