#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>

namespace palvine {

// The service's answer to a like or an unlike: the state and count after the change.
struct PlazaLike {
    bool liked = false;
    qint64 likes = 0;

    static const auto& codingFields()
    {
        using coding::field;
        static const auto fields =
            std::make_tuple(field("liked", &PlazaLike::liked), field("likes", &PlazaLike::likes));
        return fields;
    }
};

} // namespace palvine
