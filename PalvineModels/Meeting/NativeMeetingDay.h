#pragma once

#include "PalvineModels/Coding/JSONCoding.h"
#include "PalvineModels/Meeting/NativeRareEnvelope.h"

#include <QList>
#include <QStringList>

namespace palvine {

// The service's account of today's meeting: what the user has discovered and the day's rare envelopes.
struct NativeMeetingDay {
    QStringList discovered;
    QList<NativeRareEnvelope> envelopes;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(NativeMeetingDay);

} // namespace palvine
