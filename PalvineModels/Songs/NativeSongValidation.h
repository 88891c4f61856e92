#pragma once

#include "PalvineModels/JSONValue.h"

#include <QString>
#include <optional>

namespace palvine {

// Judges a song against the limits the service sets before it is submitted.
class NativeSongValidation {
public:
    NativeSongValidation() = delete;

    // "title", "lines" or "line_long" for the first limit broken; nothing when the song is fine.
    static std::optional<QString> problem(const QString& title, const QString& lyrics, const QString& language,
                                          const JSONValue& options);
};

} // namespace palvine
