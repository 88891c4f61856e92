#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Engine/CompanionEngineOutput.h"
#include "PalvineModels/JSONValue.h"
#include "PalvineModels/Meeting/NativeRareEnvelope.h"

#include <QMap>
#include <QString>
#include <optional>

namespace palvine {

// The companion engine's account of the first meeting. The engine writes the keys as named here, so it
// is decoded with `coding::propertyNames`.
struct NativeFirstMeeting {
    // The engine operation that answers with this record.
    static constexpr const char* engineOperation = "meeting";

    bool active = false;
    std::optional<QString> line;
    std::optional<JSONValue> state;
    std::optional<bool> greetingPresented;
    bool complete = false;
    qint64 presses = 0;
    QString entryAt;
    QMap<QString, qint64> touchZones;
    std::optional<NativeRareInvitation> invitation;
    std::optional<qint64> heldRares;
    std::optional<EngineClipRequest> clip;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeFirstMeeting);

} // namespace palvine
