#pragma once

#include "PalvineModels/JSONValue.h"

#include <QList>
#include <QString>
#include <optional>

namespace palvine {

// Which personas a companion of a kit is offered, and the reference an adoption carries. Only a
// "human" kit is narrowed; every other kit sees the list unchanged.
class NativePersonaLibrary {
public:
    NativePersonaLibrary() = delete;

    static QList<JSONValue> offered(const QList<JSONValue>& personas, const QString& kit);
    static QList<JSONValue> fitting(const QList<JSONValue>& personas, const QString& kit,
                                    const std::optional<QString>& defaultID);
    // {"id", "version"} of a persona with a non-empty identifier; "version" is null when it has none.
    static std::optional<JSONValue> reference(const std::optional<JSONValue>& persona);
};

} // namespace palvine
