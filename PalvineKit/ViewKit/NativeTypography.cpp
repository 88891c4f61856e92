#include "PalvineKit/ViewKit/NativeTypography.h"

#include "PalvineKit/ViewKit/NativeCreationStyle.h"
#include "PalvineKit/ViewKit/NativeFonts.h"

namespace palvine {

double NativeTypography::factor(DynamicTypeSize size)
{
    switch (size) {
    case DynamicTypeSize::xSmall:
        return 14;
    case DynamicTypeSize::small:
        return 15;
    case DynamicTypeSize::medium:
        return 16;
    case DynamicTypeSize::large:
        return 17;
    case DynamicTypeSize::xLarge:
        return 19;
    case DynamicTypeSize::xxLarge:
        return 21;
    case DynamicTypeSize::xxxLarge:
        return 23;
    case DynamicTypeSize::accessibility1:
        return 28;
    case DynamicTypeSize::accessibility2:
        return 33;
    case DynamicTypeSize::accessibility3:
        return 40;
    case DynamicTypeSize::accessibility4:
        return 47;
    case DynamicTypeSize::accessibility5:
        return 53;
    }
    return 17;
}

double NativeTypography::scaledSize(NativeTextRole role, std::optional<double> points, DynamicTypeSize size)
{
    if (role == NativeTextRole::numeral && isAccessibilitySize(size))
        return 80;
    return points.value_or(nativeTextRoleInfo(role).points) * factor(size) / 17.0;
}

double NativeTypography::scaledMetric(double points, DynamicTypeSize size)
{
    return points * factor(size) / 17.0;
}

double NativeTypography::size(const NativeEnvironmentValues& env) const
{
    return scaledSize(role, points, env.typeSize);
}

QFont NativeTypography::font(const NativeEnvironmentValues& env) const
{
    const NativeTextRoleInfo& info = nativeTextRoleInfo(role);
    const double px = size(env);
    QFont font;
    std::optional<QFont> named;
    if (info.namedSerifFace) {
        named = NativeFonts::namedFont(QStringLiteral("NotoSerifSC-Bold"), px, env.locale);
        if (!named)
            named = NativeFonts::namedFont(QStringLiteral("STSongti-SC-Bold"), px, env.locale);
    }
    font = named ? *named : NativeFonts::systemFont(px, info.weight, info.design, env.locale);
    if (weight)
        font.setWeight(*weight);
    return font;
}

std::optional<QColor> NativeTypography::color(const NativeEnvironmentValues& env) const
{
    if (!colored)
        return std::nullopt;
    if (env.increasedContrast || !nativeTextRoleInfo(role).mutedInk)
        return NativeCreationStyle::ink(env.scheme);
    return NativeCreationStyle::mutedInk(env.scheme);
}

} // namespace palvine
