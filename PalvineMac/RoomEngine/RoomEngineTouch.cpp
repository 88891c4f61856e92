#include "PalvineKit/Companion/StateWriteCoordinator.h"
#include "PalvineMac/AppModel/MacAppModel.h"
#include "PalvineMac/RoomEngine/RoomEngine.h"
#include "PalvineMedia/Playback/CompanionPlayback.h"
#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Core/PalvineError.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineModels/Text/NativeCopy.h"
#include "PalvineRuntime/Checks/EngineAnswerCheck.h"
#include "PalvineRuntime/CompanionEngine.h"
#include "Platform/Async/CancellationError.h"

#include <QPointer>

#include <cmath>

namespace palvine {

namespace {

bool isFilmed(const std::optional<CompanionDetail>& detail)
{
    return detail && detail->pack && detail->pack->mode == QLatin1String("film");
}

} // namespace

QString RoomEngine::currentSceneID() const
{
    if (!m_model.m_detail)
        return {};
    if (isFilmed(m_model.m_detail)) {
        if (const std::optional<ClientScene> scene = CompanionSceneResolver::resolve(*m_model.m_detail))
            return scene->id;
    }
    return m_model.m_detail->pet.sceneId;
}

std::optional<JSONValue> RoomEngine::currentZones() const
{
    if (!isFilmed(m_model.m_detail))
        return std::nullopt;
    const std::optional<ClientScene> scene = CompanionSceneResolver::resolve(*m_model.m_detail);
    if (!scene)
        return std::nullopt;
    if (scene->zones && scene->zones->kind() == JSONValue::Kind::object)
        return *scene->zones;
    return JSONValue(JSONValue::Object());
}

QCoro::Task<std::optional<CompanionEngineOutput>> RoomEngine::touch(QList<TouchSample> samples, QPointF at,
                                                                    QString pressID, QUuid owner,
                                                                    std::optional<QString> guideZone)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    const std::optional<JSONValue> zones = currentZones();
    if (m_model.m_changingScene || !core || core->owner() != std::optional<QUuid>(owner) || !core->isActive() ||
        m_model.m_sending || !zones)
        co_return std::nullopt;
    core->endNight();

    const QPointer<RoomEngine> self(this);
    const QString engineID = m_model.m_engineID;
    const auto stillCurrent = [&] {
        return self && m_model.m_engineID == engineID && m_model.m_playback == core &&
               core->owner() == std::optional<QUuid>(owner);
    };
    std::optional<JSONValue> answer;
    std::optional<CompanionEngineOutput> output;
    std::exception_ptr failure;
    try {
        JSONValue::Array sampleArray;
        for (const TouchSample& sample : std::as_const(samples))
            sampleArray.append(coding::encode(sample));
        const JSONValue::Object input{{QString::fromLatin1("id"), JSONValue(engineID)},
                                      {QString::fromLatin1("pose"), JSONValue(QString::fromLatin1("hub"))},
                                      {QString::fromLatin1("samples"), JSONValue(sampleArray)},
                                      {QString::fromLatin1("u"), JSONValue(at.x())},
                                      {QString::fromLatin1("v"), JSONValue(at.y())},
                                      {QString::fromLatin1("pressId"), JSONValue(pressID)},
                                      {QString::fromLatin1("zones"), *zones},
                                      {QString::fromLatin1("guideZone"), JSONValue(guideZone.value_or(QString()))},
                                      {QString::fromLatin1("loadedKinds"), loadedKinds()},
                                      {QString::fromLatin1("at"), JSONValue(nowMs())}};
        const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
        const QString text = co_await engine->call(QString::fromLatin1("touch"), JSONValue(input).jsonString());
        if (!stillCurrent())
            co_return std::nullopt;
        answer = JSONValue::decode(text.toUtf8());
        if (answer->kind() != JSONValue::Kind::object || !answer->object().contains(QString::fromLatin1("state")))
            co_return std::nullopt;
        // The whole answer is checked before any of it is applied.
        output = coding::decode<CompanionEngineOutput>(*answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (self && !isCancellation(failure))
            m_model.setError(NativeCopy::text("shell.this_touch_could_not_be_answered"));
        co_return std::nullopt;
    }

    m_model.assign(m_model.m_engineState, std::optional<JSONValue>((*answer)["state"]));
    const JSONValue line = (*answer)["line"];
    if (line.string() == QLatin1String("lines.meeting.seen")) {
        const std::optional<QString> notice = NativeCopy::text("lines.meeting.seen");
        if (m_reactionNotice != notice) {
            m_reactionNotice = notice;
            emit m_model.changed();
        }
    }
    const JSONValue applied = *answer;
    co_await applyEngineOutput(applied);
    if (!stillCurrent())
        co_return std::nullopt;
    if (const std::optional<double> affection =
            m_model.m_engineState ? EngineAnswerCheck::affection(*m_model.m_engineState) : std::nullopt)
        saveAffection(engineID, *affection);
    co_return output;
}

QCoro::Task<std::optional<QString>> RoomEngine::zone(QPointF at, QUuid owner)
{
    const std::shared_ptr<CompanionPlayback> core = m_model.m_playback;
    const std::optional<JSONValue> zones = currentZones();
    if (!core || core->owner() != std::optional<QUuid>(owner) || !zones)
        co_return std::nullopt;
    const QPointer<RoomEngine> self(this);
    const QString engineID = m_model.m_engineID;
    const JSONValue::Object input{{QString::fromLatin1("id"), JSONValue(engineID)},
                                  {QString::fromLatin1("u"), JSONValue(at.x())},
                                  {QString::fromLatin1("v"), JSONValue(at.y())},
                                  {QString::fromLatin1("zones"), *zones},
                                  {QString::fromLatin1("pose"), JSONValue(QString::fromLatin1("hub"))}};
    const std::shared_ptr<CompanionEngine> engine = m_model.m_engine;
    QString text;
    try {
        text = co_await engine->call(QString::fromLatin1("zoneAt"), JSONValue(input).jsonString());
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self || m_model.m_engineID != engineID || m_model.m_playback != core ||
        core->owner() != std::optional<QUuid>(owner))
        co_return std::nullopt;
    const std::optional<JSONValue> answer = JSONValue::decodeIfValid(text.toUtf8());
    if (!answer || answer->isNull())
        co_return std::nullopt;
    co_return answer->string();
}

QCoro::Task<void> RoomEngine::saveAffection(QString engineID, double affection)
{
    if (m_model.m_engineID != engineID)
        co_return;
    // The value the service holds: the last one written for this instance, else the opened state's.
    if (m_savedAffectionEngine != engineID) {
        m_savedAffectionEngine = engineID;
        m_savedAffection.reset();
        if (m_model.m_detail)
            m_savedAffection = m_model.m_detail->pet.state.affection;
    }
    if (m_savedAffection == affection)
        co_return;
    const std::optional<double> previous = m_savedAffection;
    m_savedAffection = affection;
    const QPointer<RoomEngine> self(this);
    const JSONValue::Object patch{{QString::fromLatin1("affection"), JSONValue(affection)}};
    const bool saved = co_await saveRoomState(patch);
    // A value that did not reach the service is written again with the next change.
    if (!saved && self && m_savedAffectionEngine == engineID && m_savedAffection == affection)
        m_savedAffection = previous;
}

} // namespace palvine
