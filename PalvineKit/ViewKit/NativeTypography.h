#pragma once

#include "PalvineKit/ViewKit/NativeTextRole.h"
#include "PalvineKit/ViewKit/ViewEnvironment.h"

#include <QColor>
#include <QFont>
#include <optional>

namespace palvine {

// The one text style of the native screens: a role, whether it colours the text, an optional base
// size. Font, scaled size and colour come from the environment values of the view that shows it.
struct NativeTypography {
    NativeTypography(NativeTextRole role = NativeTextRole::body, bool colored = true,
                     std::optional<double> points = std::nullopt, std::optional<QFont::Weight> weight = std::nullopt)
        : role(role), colored(colored), points(points), weight(weight)
    {
    }

    NativeTextRole role = NativeTextRole::body;
    bool colored = true;
    std::optional<double> points;
    std::optional<QFont::Weight> weight; // a weight set on top of the role, as buttons do

    // The type-size factor over 17: xSmall 14 ... accessibility5 53.
    static double factor(DynamicTypeSize size);
    // `points` scaled for `size`; numeral at an accessibility size is 80 flat.
    static double scaledSize(NativeTextRole role, std::optional<double> points, DynamicTypeSize size);
    // A length that grows with the text size (a scaled metric).
    static double scaledMetric(double points, DynamicTypeSize size);

    double size(const NativeEnvironmentValues& env) const;
    QFont font(const NativeEnvironmentValues& env) const;
    // The text colour when coloured: ink, or muted ink for muted roles in standard contrast.
    std::optional<QColor> color(const NativeEnvironmentValues& env) const;
};

} // namespace palvine
