#pragma once

namespace palvine {

// Fixed measures of the main window's sidebar, in points.
struct NativeSidebarMetrics {
    static constexpr double rowHeight = 40;
    static constexpr double footerSpacing = 6;
    static constexpr double footerTop = 12;
    static constexpr double footerHeight = 98;
};

} // namespace palvine
