#include "PalvineMac/Shell/MacMainWindow.h"

#include <gtest/gtest.h>

namespace palvine {

TEST(MacMainWindow, OpensTitledPalvineAtItsDefaultSize)
{
    MacMainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Palvine"));
    EXPECT_EQ(window.size(), QSize(1280, 820));
}

} // namespace palvine
