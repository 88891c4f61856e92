#pragma once

#include "PalvineModels/Agent/AgentApproval.h"
#include "PalvineModels/Agent/AgentConfirmation.h"
#include "PalvineModels/Agent/AgentResultEnvelope.h"
#include "PalvineModels/Agent/CanonicalEquality.h"
#include "PalvineModels/Coding/JSONCoding.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <array>
#include <optional>

namespace palvine {

// Where an agent task stands. An unknown status fails the card: the views cannot place it.
enum class AgentTaskStatus {
    queued,
    running,
    waitingYou,
    waitingDevice,
    reconciling,
    canceling,
    done,
    partial,
    failed,
    canceled,
    unverified
};

template <> struct coding::EnumCoding<AgentTaskStatus> {
    static constexpr std::array strings{std::pair{AgentTaskStatus::queued, std::string_view("queued")},
                                        std::pair{AgentTaskStatus::running, std::string_view("running")},
                                        std::pair{AgentTaskStatus::waitingYou, std::string_view("waiting_you")},
                                        std::pair{AgentTaskStatus::waitingDevice, std::string_view("waiting_device")},
                                        std::pair{AgentTaskStatus::reconciling, std::string_view("reconciling")},
                                        std::pair{AgentTaskStatus::canceling, std::string_view("canceling")},
                                        std::pair{AgentTaskStatus::done, std::string_view("done")},
                                        std::pair{AgentTaskStatus::partial, std::string_view("partial")},
                                        std::pair{AgentTaskStatus::failed, std::string_view("failed")},
                                        std::pair{AgentTaskStatus::canceled, std::string_view("canceled")},
                                        std::pair{AgentTaskStatus::unverified, std::string_view("unverified")}};
};

inline constexpr std::array allAgentTaskStatuses{
    AgentTaskStatus::queued,        AgentTaskStatus::running,     AgentTaskStatus::waitingYou,
    AgentTaskStatus::waitingDevice, AgentTaskStatus::reconciling, AgentTaskStatus::canceling,
    AgentTaskStatus::done,          AgentTaskStatus::partial,     AgentTaskStatus::failed,
    AgentTaskStatus::canceled,      AgentTaskStatus::unverified};

// The task is still working (or waiting for the user or the device).
bool isOpen(AgentTaskStatus status);

inline size_t qHash(AgentTaskStatus status, size_t seed = 0)
{
    return qHash(coding::wireString(status), seed);
}

// Colour of a card's status line.
enum class AgentTone { blue, gold, mint, grey };

template <> struct coding::EnumCoding<AgentTone> {
    static constexpr std::array strings{
        std::pair{AgentTone::blue, std::string_view("blue")}, std::pair{AgentTone::gold, std::string_view("gold")},
        std::pair{AgentTone::mint, std::string_view("mint")}, std::pair{AgentTone::grey, std::string_view("grey")}};
};

inline size_t qHash(AgentTone tone, size_t seed = 0)
{
    return qHash(coding::wireString(tone), seed);
}

// A reminder the task keeps, as it stands now.
struct AgentLiveReminder {
    QString actionId;
    std::optional<QString> reminderId;
    QString status; // "canceled" and "deleted" mean the reminder is gone
    std::optional<QString> text;
    std::optional<QString> dueAt;

    bool operator==(const AgentLiveReminder& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentLiveReminder);

// How the service proposes to word and colour a card's status line.
struct AgentPresentation {
    QString statusText;
    AgentTone statusTone = AgentTone::blue;
    QMap<QString, QString> labels;
    std::optional<QString> fallbackText;

    bool operator==(const AgentPresentation& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentPresentation);

// One agent task as the service last described it. The service always sends whole cards.
struct AgentCard {
    QString taskId;
    QString companionId;
    AgentTaskStatus status = AgentTaskStatus::queued;
    qint64 viewRevision = 0;
    QString liveDigest;
    QString goal;
    AgentResultEnvelope envelope;
    QList<AgentLiveReminder> reminders;
    std::optional<AgentPresentation> presentation;
    std::optional<QList<AgentConfirmation>> confirmationRows;
    std::optional<AgentApproval> approval;

    QString id() const { return taskId; }

    // Whether `incoming` is a later snapshot of this same task.
    bool accepts(const AgentCard& incoming) const;
    // The task waits for the user to answer an open approval.
    bool needsConfirmation() const;
    // Every reminder the task made has been taken back.
    bool isWithdrawn() const;
    // At least one reminder, event or note was written with evidence and a receipt.
    bool hasWriteProof() const;

    bool operator==(const AgentCard& other) const;
    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(AgentCard);

} // namespace palvine
