#pragma once

#include "PalvineModels/Account/CompanionDetail.h"
#include "PalvineModels/JSONValue.h"

#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace palvine {

class CompanionEngine;

// The companion engine's guide to a scene: its touch hotspots, stations and the actions the companion
// knows, each ready here or filmed in another room.
namespace NativeInteractionGuide {

JSONValue input(const CompanionDetail& detail, const QString& sceneID, const QSet<QString>& loadedKinds);
// Throws the engine's failure, and DecodingError when the answer is not an object.
QCoro::Task<JSONValue> load(std::shared_ptr<CompanionEngine> engine, CompanionDetail detail, QString sceneID,
                            QSet<QString> loadedKinds);

} // namespace NativeInteractionGuide

} // namespace palvine
