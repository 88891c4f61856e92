#pragma once

#include "PalvineModels/Clips/ClientClip.h"
#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QSet>
#include <QString>

namespace palvine {

// Which of the service's clips this application plays itself, which clip kinds a scene's
// interactions call for, and which kinds a chat reply may start.
namespace NativePlaybackEligibility {
bool isEligible(const ClientClip& clip);
QSet<QString> interactionKinds(const QList<JSONValue>& interactions);
bool isReplyClipKind(const QString& kind);
} // namespace NativePlaybackEligibility

} // namespace palvine
