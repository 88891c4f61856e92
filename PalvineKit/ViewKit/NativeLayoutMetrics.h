#pragma once

#include <QSizeF>
#include <optional>

namespace palvine {

// Fixed control measures shared by the kit's controls.
struct NativeControlMetrics {
    NativeControlMetrics() = delete;
    static constexpr double compactControlHeight = 32;
    static constexpr double controlSpacing = 4;
    static constexpr double regularControlHeight = 40;
    // One device pixel of the main screen (1 / scale, a scale below 1 counting as 1; 1 without a screen).
    static double hairline();
    static double hairline(double scale) { return 1.0 / (scale < 1 ? 1 : scale); }
};

// The plaza shelf's card sizes.
struct NativePlazaCardMetrics {
    NativePlazaCardMetrics() = delete;
    static double minimumCardWidth(bool accessible) { return accessible ? 360 : 210; }
    static double maximumCardWidth(bool accessible) { return accessible ? 760 : 280; }
    static constexpr double gridSpacing = 16;
    static constexpr double clipHeight = 174;
    static constexpr double textMinimumHeight = 80;
};

// The two sheet widths.
enum class NativeSheetWidth { standard = 720, wide = 880 };
inline double rawValue(NativeSheetWidth width)
{
    return static_cast<double>(width);
}
std::optional<NativeSheetWidth> nativeSheetWidth(double rawValue);

// The size of a sheet or panel over the room window.
struct NativeRoomSheetSize {
    NativeRoomSheetSize() = delete;
    static QSizeF size(QSizeF container, double maxWidth, double maxHeight, double minWidth);
};

} // namespace palvine
