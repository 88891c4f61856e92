#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// A repair the preparation screen may offer for a stopped preparation.
enum class PreparationRepair { retry, restart };

template <> struct coding::EnumCoding<PreparationRepair> {
    static constexpr std::array strings{std::pair{PreparationRepair::retry, std::string_view("retry")},
                                        std::pair{PreparationRepair::restart, std::string_view("restart")}};
};

// The service's progress report on preparing a newly created companion, and what the screen derives
// from it. Decoded from the service's wire (snake case).
struct CompanionPreparation {
    struct Facts {
        bool look = false;
        bool room = false;
        bool moves = false;
        bool sound = false;
        bool finish = false;
        qint64 completed = 0;
        qint64 total = 0;

        // The done mark of a step key ("look", "room", "moves", "sound", "finish"); false for any other text.
        bool completedStep(const QString& step) const;

        static const auto& codingFields();
    };

    struct Estimate {
        double p50Min = 0;
        double p80Min = 0;
        std::optional<QString> source;
        std::optional<qint64> samples;

        static const auto& codingFields();
    };

    struct StoppedRoom {
        QString sceneId;
        std::optional<QString> fix;

        static const auto& codingFields();
    };

    bool ready = false;
    QString status;
    std::optional<QString> stage;
    std::optional<QString> lastUpdatedAt;
    std::optional<bool> slow;
    std::optional<double> remainingMin;
    std::optional<qint64> elapsedMin;
    std::optional<Facts> facts;
    std::optional<Estimate> eta;
    std::optional<bool> canRetry;
    std::optional<bool> handedBack;
    std::optional<QList<StoppedRoom>> stopped;
    std::optional<QString> error;

    // Stopped with a failure ("failed" or "suspended") and not ready.
    bool failed() const;
    // The repairs on offer, in the order they are to be sent.
    QList<PreparationRepair> repairs() const;
    // Progress from the facts; never 100 before the companion is ready.
    std::optional<int> percent() const;
    // The estimate, only when it is measured on enough preparations to trust.
    std::optional<Estimate> measuredEstimate() const;
    std::optional<QDateTime> updatedAtDate() const;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(CompanionPreparation::Facts);
PALVINE_CODING_DECLARE(CompanionPreparation::Estimate);
PALVINE_CODING_DECLARE(CompanionPreparation::StoppedRoom);
PALVINE_CODING_DECLARE(CompanionPreparation);

} // namespace palvine
