#pragma once

namespace palvine {

// The colour scheme a view draws in; any scheme that is not dark draws the light values.
enum class ColorScheme { light, dark };

// The user's text size, smallest to largest; `large` is the standard size.
enum class DynamicTypeSize {
    xSmall,
    small,
    medium,
    large,
    xLarge,
    xxLarge,
    xxxLarge,
    accessibility1,
    accessibility2,
    accessibility3,
    accessibility4,
    accessibility5,
};

inline bool isAccessibilitySize(DynamicTypeSize size)
{
    return size >= DynamicTypeSize::accessibility1;
}

} // namespace palvine
