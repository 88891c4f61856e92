#pragma once

#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/Catalogue/CompanionAction.h"
#include "PalvineModels/JSONValue.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace palvine {

class CompanionEngine;

// The engine calls that the application model and the companion session both make, built once:
// starting an instance for an opened companion, dropping one, and the actions a companion offers.
namespace CompanionEngineBridge {

// A new instance name: a random UUID in upper-case text with hyphens.
QString newEngineID();

JSONValue bootstrapInput(const CompanionDetail& detail, const QString& engineID, quint32 seed);
JSONValue affordancesInput(const CompanionDetail& detail);
// "updateProfile" input: the profile of `profile`, the interactions of the room built from `room`.
JSONValue profileInput(const CompanionDetail& profile, const CompanionDetail& room, const QString& engineID);
// The resolved scene's id, else the summary's scene.
QString sceneID(const CompanionDetail& detail);

// "dispose" of an instance; the answer is not read. Throws the engine's failure.
QCoro::Task<void> dispose(std::shared_ptr<CompanionEngine> engine, QString engineID);
// "dispose" whose failure is ignored, as the leaving of a companion does it.
QCoro::Task<void> disposeQuietly(std::shared_ptr<CompanionEngine> engine, QString engineID);
// "bootstrap" of `engineID` for the companion; answers the engine state.
QCoro::Task<JSONValue> bootstrap(std::shared_ptr<CompanionEngine> engine, CompanionDetail detail, QString engineID);
// "affordances" of the companion's current scene; empty without a pack (no engine call).
QCoro::Task<QList<CompanionAction>> affordances(std::shared_ptr<CompanionEngine> engine, CompanionDetail detail);

// "updateProfile" of a running instance; answers the engine state (any JSON value).
QCoro::Task<JSONValue> updateProfile(std::shared_ptr<CompanionEngine> engine, QString input);

} // namespace CompanionEngineBridge

} // namespace palvine
