#pragma once

#include <QtGlobal>
#include <cmath>
#include <optional>

namespace palvine {

// A double truncated toward zero to a 64-bit integer; absent for NaN, infinities and out-of-range values.
inline std::optional<qint64> truncatedInt64(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double truncated = std::trunc(value);
    // 2^63 is exactly representable; every double below it converts safely.
    if (truncated < -9223372036854775808.0 || truncated >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(truncated);
}

// The double as a 64-bit integer only when it is integral and in range.
inline std::optional<qint64> exactInt64(double value)
{
    const auto truncated = truncatedInt64(value);
    if (!truncated || double(*truncated) != value)
        return std::nullopt;
    return truncated;
}

} // namespace palvine
