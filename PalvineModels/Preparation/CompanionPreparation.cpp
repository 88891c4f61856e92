#include "PalvineModels/Preparation/CompanionPreparation.h"

#include "PalvineModels/Text/NativeDate.h"

#include <algorithm>
#include <cmath>

namespace palvine {

namespace {

bool isFailureStatus(const QString& status)
{
    return status == QLatin1String("failed") || status == QLatin1String("suspended");
}

} // namespace

bool CompanionPreparation::Facts::completedStep(const QString& step) const
{
    if (step == QLatin1String("look"))
        return look;
    if (step == QLatin1String("room"))
        return room;
    if (step == QLatin1String("moves"))
        return moves;
    if (step == QLatin1String("sound"))
        return sound;
    if (step == QLatin1String("finish"))
        return finish;
    return false;
}

bool CompanionPreparation::failed() const
{
    return !ready && isFailureStatus(status);
}

QList<PreparationRepair> CompanionPreparation::repairs() const
{
    if (ready || !isFailureStatus(status) || handedBack.value_or(false))
        return {};
    if (error == QStringLiteral("look_ref_used"))
        return {};
    if (canRetry.value_or(false))
        return {PreparationRepair::retry};
    if (!stopped)
        return {};
    const auto proposes = [&](const char* fix) {
        return std::any_of(stopped->begin(), stopped->end(),
                           [&](const StoppedRoom& room) { return room.fix == QLatin1String(fix); });
    };
    QList<PreparationRepair> result;
    if (proposes("retry"))
        result.append(PreparationRepair::retry);
    if (proposes("restart"))
        result.append(PreparationRepair::restart);
    return result;
}

std::optional<int> CompanionPreparation::percent() const
{
    if (ready)
        return 100;
    if (!facts || facts->total <= 0)
        return std::nullopt;
    // Clamped while still a double, so a huge count never reaches the integer conversion.
    const double share = std::floor(double(facts->completed) / double(facts->total) * 100.0);
    return int(std::clamp(share, 0.0, 99.0));
}

std::optional<CompanionPreparation::Estimate> CompanionPreparation::measuredEstimate() const
{
    if (!eta || eta->source != QStringLiteral("measured"))
        return std::nullopt;
    if (!eta->samples || *eta->samples < 10)
        return std::nullopt;
    if (slow.value_or(false) || ready || isFailureStatus(status))
        return std::nullopt;
    return eta;
}

std::optional<QDateTime> CompanionPreparation::updatedAtDate() const
{
    if (!lastUpdatedAt)
        return std::nullopt;
    return NativeDate::parse(*lastUpdatedAt);
}

} // namespace palvine

namespace palvine {

const auto& CompanionPreparation::Facts::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("look", &Facts::look), field("room", &Facts::room), field("moves", &Facts::moves),
                        field("sound", &Facts::sound), field("finish", &Facts::finish),
                        field("completed", &Facts::completed), field("total", &Facts::total));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionPreparation::Facts);

const auto& CompanionPreparation::Estimate::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("p50Min", &Estimate::p50Min), field("p80Min", &Estimate::p80Min),
                        field("source", &Estimate::source), field("samples", &Estimate::samples));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionPreparation::Estimate);

const auto& CompanionPreparation::StoppedRoom::codingFields()
{
    using coding::field;
    static const auto fields =
        std::make_tuple(field("sceneId", &StoppedRoom::sceneId), field("fix", &StoppedRoom::fix));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionPreparation::StoppedRoom);

const auto& CompanionPreparation::codingFields()
{
    using coding::field;
    using P = CompanionPreparation;
    static const auto fields =
        std::make_tuple(field("ready", &P::ready), field("status", &P::status), field("stage", &P::stage),
                        field("lastUpdatedAt", &P::lastUpdatedAt), field("slow", &P::slow),
                        field("remainingMin", &P::remainingMin), field("elapsedMin", &P::elapsedMin),
                        field("facts", &P::facts), field("eta", &P::eta), field("canRetry", &P::canRetry),
                        field("handedBack", &P::handedBack), field("stopped", &P::stopped), field("error", &P::error));
    return fields;
}

PALVINE_CODING_DEFINE(CompanionPreparation);

} // namespace palvine
