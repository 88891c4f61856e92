#pragma once

#include "PalvineModels/Desktop/DesktopAppCategory.h"

#include <QString>
#include <optional>

namespace palvine {

// The category of the application in front, and whether it is a known video-meeting application.
// Identifiers are looked up lower-cased; the first table holds the other platform's bundle
// identifiers, the second this desktop's desktop file ids ("org.mozilla.firefox.desktop").
// Application categories are the other platform's values or a freedesktop "Categories" list.
class DesktopAppClassifier {
public:
    DesktopAppClassifier() = delete;

    static DesktopAppCategory category(const std::optional<QString>& bundleID,
                                       const std::optional<QString>& applicationCategory);
    static bool isMeetingApp(const std::optional<QString>& bundleID);
};

} // namespace palvine
