#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

namespace palvine {

// How the service's answers are decoded: snake-case wire keys read into the records' property
// names ("min_client_build" -> minClientBuild); nothing else differs from the defaults.
inline coding::Options taviDecoder()
{
    return coding::wire;
}

} // namespace palvine
