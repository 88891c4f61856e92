#include "PalvineModels/Goodbye/NativeGoodbyeState.h"

namespace palvine {

bool NativeGoodbyeState::begin()
{
    if (phase != Phase::confirming && phase != Phase::failed)
        return false;
    phase = Phase::deleting;
    return true;
}

void NativeGoodbyeState::complete(bool success)
{
    if (phase == Phase::deleting)
        phase = success ? Phase::finished : Phase::failed;
}

} // namespace palvine
