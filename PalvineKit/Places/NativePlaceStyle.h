#pragma once

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"
#include "PalvineKit/ViewKit/NativeTypography.h"

#include <QColor>
#include <QFont>

namespace palvine {

// Metrics and the few colours of the place views that the shared palette does not name.
struct NativePlaceStyle {
    static QColor amberPillInk() { return QColor(0x8E, 0x5A, 0x12); }
    static QColor amberPillFill() { return QColor(0xFF, 0xEF, 0xD6); }

    static constexpr double badgeTextPoints = 11;
    static constexpr double badgeMinimumHeight = 22;
    static constexpr double cardCorner = 18;
    static constexpr double cardPhotoHeight = 92;
    static constexpr double cardFooterMinimum = 62;
    static constexpr double progressHeight = 5;

    // The system font at `points` scaled from `role` for the environment's text size.
    static QFont font(const NativeEnvironmentValues& env, NativeTextRole role, double points, QFont::Weight weight,
                      NativeFontDesign design = NativeFontDesign::standard)
    {
        return NativeFonts::systemFont(NativeTypography::scaledSize(role, points, env.typeSize), weight, design,
                                       env.locale);
    }
    // The same at a fixed size.
    static QFont fixedFont(const NativeEnvironmentValues& env, double points, QFont::Weight weight,
                           NativeFontDesign design = NativeFontDesign::standard)
    {
        return NativeFonts::systemFont(points, weight, design, env.locale);
    }
    static QColor withOpacity(QColor color, double opacity)
    {
        color.setAlphaF(static_cast<float>(color.alphaF() * opacity));
        return color;
    }
};

} // namespace palvine
