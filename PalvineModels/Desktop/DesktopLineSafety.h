#pragma once

#include <QString>

namespace palvine {

// Whether a rewritten desktop line may be shown: short, one line, nothing about the model itself, no
// guilt or loneliness phrasing, and French punctuation spacing in French.
class DesktopLineSafety {
public:
    DesktopLineSafety() = delete;

    static constexpr int longestLine = 180; // user-perceived characters

    static bool allows(const QString& line, const QString& locale);
};

} // namespace palvine
