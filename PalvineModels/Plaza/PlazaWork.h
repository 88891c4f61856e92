#pragma once

#include "PalvineModels/Coding/JSONCoding.h"

#include <QString>
#include <optional>

namespace palvine {

// One companion published in the plaza, as the service lists it. Only `likes` and `liked` change
// after decoding: the plaza updates them in its copies when the user likes or unlikes the work.
struct PlazaWork {
    // Whether and how the work can be adopted.
    struct Adopt {
        QString state; // "open", "closed", anything else: unavailable
        std::optional<QString> href;

        // The value of the first "template" query item of `href` while adoption is open; absent when
        // closed, without an address, unparsable, or when that first item has no value.
        std::optional<QString> templateID() const;

        bool operator==(const Adopt&) const = default;

        static const auto& codingFields();
    };

    QString id;
    std::optional<QString> authorHandle;
    QString name;
    QString kit;
    QString category;
    std::optional<QString> breed;
    QString personality;
    std::optional<QString> personalitySecondary;
    QString coverUrl;
    double coverFocusX = 0;
    double coverAspect = 0;
    std::optional<QString> clipUrl;
    qint64 likes = 0;
    bool liked = false;
    bool mine = false;
    QString publishedAt;
    Adopt adopt;

    // "person" for the kits "human" and "memorial", "animal" for every other kit.
    QString family() const;

    bool operator==(const PlazaWork&) const = default;

    static const auto& codingFields();
};
PALVINE_CODING_DECLARE(PlazaWork::Adopt);
PALVINE_CODING_DECLARE(PlazaWork);

} // namespace palvine
