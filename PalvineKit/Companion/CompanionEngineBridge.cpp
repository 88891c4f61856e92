#include "PalvineKit/Companion/CompanionEngineBridge.h"

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Scenes/CompanionSceneResolver.h"
#include "PalvineRuntime/CompanionEngine.h"

#include <QRandomGenerator>
#include <QUuid>

namespace palvine::CompanionEngineBridge {

QString newEngineID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

namespace {

JSONValue::Array interactionsOf(const CompanionDetail& detail)
{
    const auto scene = CompanionSceneResolver::resolve(detail);
    if (scene && scene->interactions)
        return *scene->interactions;
    if (detail.pack)
        return detail.pack->interactions;
    return {};
}

} // namespace

QString sceneID(const CompanionDetail& detail)
{
    const auto scene = CompanionSceneResolver::resolve(detail);
    return scene ? scene->id : detail.pet.sceneId;
}

JSONValue profileInput(const CompanionDetail& profile, const CompanionDetail& room, const QString& engineID)
{
    const CompanionSummary& pet = profile.pet;
    return JSONValue(JSONValue::Object{
        {QStringLiteral("id"), JSONValue(engineID)},
        {QStringLiteral("kit"), JSONValue(pet.kitId())},
        {QStringLiteral("officialSlug"), JSONValue(pet.template_ ? pet.template_->slug : QString())},
        {QStringLiteral("personality"), JSONValue(pet.personality)},
        {QStringLiteral("interactions"), JSONValue(interactionsOf(room))},
    });
}

QCoro::Task<JSONValue> updateProfile(std::shared_ptr<CompanionEngine> engine, QString input)
{
    const QString answer = co_await engine->call(QString::fromLatin1("updateProfile"), input);
    co_return JSONValue::decode(answer.toUtf8());
}

JSONValue bootstrapInput(const CompanionDetail& detail, const QString& engineID, quint32 seed)
{
    const CompanionSummary& pet = detail.pet;
    const JSONValue::Array interactions = interactionsOf(detail);
    const JSONValue annoyedUntil = pet.state.annoyedUntil ? JSONValue(*pet.state.annoyedUntil) : JSONValue();
    return JSONValue(JSONValue::Object{
        {QStringLiteral("id"), JSONValue(engineID)},
        {QStringLiteral("kit"), JSONValue(pet.kitId())},
        {QStringLiteral("officialSlug"), JSONValue(pet.template_ ? pet.template_->slug : QString())},
        {QStringLiteral("personality"), JSONValue(pet.personality)},
        {QStringLiteral("touchState"), pet.state.nativeTouchState()},
        {QStringLiteral("interactions"), JSONValue(interactions)},
        {QStringLiteral("seed"), JSONValue(double(seed))},
        {QStringLiteral("sceneId"), JSONValue(pet.sceneId)},
        {QStringLiteral("state"),
         JSONValue(JSONValue::Object{{QStringLiteral("affection"), JSONValue(pet.state.affection)},
                                     {QStringLiteral("annoyedUntil"), annoyedUntil}})},
    });
}

JSONValue affordancesInput(const CompanionDetail& detail)
{
    const QStringList pieces = detail.pet.kitId().split(QLatin1Char('@'), Qt::SkipEmptyParts);
    QString kit = pieces.isEmpty() ? QString() : pieces.first();
    if (kit == QLatin1String("human_memorial"))
        kit = QStringLiteral("memorial");
    const auto scene = CompanionSceneResolver::resolve(detail);
    return JSONValue(JSONValue::Object{
        {QStringLiteral("kit"), JSONValue(kit)},
        {QStringLiteral("pack"), detail.pack ? coding::encode(*detail.pack, coding::wire) : JSONValue()},
        {QStringLiteral("sceneId"), JSONValue(scene ? scene->id : detail.pet.sceneId)},
    });
}

namespace {
JSONValue disposeInput(const QString& engineID)
{
    return JSONValue(JSONValue::Object{{QStringLiteral("id"), JSONValue(engineID)}});
}
QString method(const char* name)
{
    return QString::fromLatin1(name);
}
} // namespace

QCoro::Task<void> dispose(std::shared_ptr<CompanionEngine> engine, QString engineID)
{
    const QString input = disposeInput(engineID).jsonString();
    co_await engine->call(method("dispose"), input);
}

QCoro::Task<void> disposeQuietly(std::shared_ptr<CompanionEngine> engine, QString engineID)
{
    try {
        co_await dispose(std::move(engine), std::move(engineID));
    } catch (...) {
        // The engine may no longer know the instance; nothing depends on the answer.
    }
}

QCoro::Task<JSONValue> bootstrap(std::shared_ptr<CompanionEngine> engine, CompanionDetail detail, QString engineID)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    const QString input = bootstrapInput(detail, engineID, seed).jsonString();
    const QString answer = co_await engine->call(method("bootstrap"), input);
    co_return JSONValue::decode(answer.toUtf8());
}

QCoro::Task<QList<CompanionAction>> affordances(std::shared_ptr<CompanionEngine> engine, CompanionDetail detail)
{
    if (!detail.pack)
        co_return QList<CompanionAction>();
    const QString input = affordancesInput(detail).jsonString();
    const QString answer = co_await engine->call(method("affordances"), input);
    co_return coding::decode<QList<CompanionAction>>(answer.toUtf8());
}

} // namespace palvine::CompanionEngineBridge
