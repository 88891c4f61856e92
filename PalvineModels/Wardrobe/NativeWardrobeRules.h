#pragma once

#include <QString>

namespace palvine {

// Text limits and small rules of the wardrobe.
class NativeWardrobeRules {
public:
    NativeWardrobeRules() = delete;

    // Limits in UTF-16 code units.
    static constexpr qsizetype outfitMax = 200;
    static constexpr qsizetype labelMax = 24;

    // The longest prefix of whole characters that fits in `limit` UTF-16 units.
    static QString limited(const QString& text, qsizetype limit);
    // The text key for a failed try-on.
    static QString failureKey(const QString& reason);
    // The key under which a look seen in a room is remembered: look + "@" + room.
    static QString seenKey(const QString& look, const QString& room);
};

} // namespace palvine
