#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// An author the user has blocked; identified by the handle.
struct PlazaBlockedAuthor {
    QString authorHandle;
    QString createdAt;

    const QString& id() const { return authorHandle; }

    bool operator==(const PlazaBlockedAuthor&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(PlazaBlockedAuthor);

} // namespace palvine
