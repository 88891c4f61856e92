#include "PalvineMac/Shell/MacMainWindow.h"

#include <gtest/gtest.h>

namespace palvine {

TEST(MacMainWindow, OpensTitledPalvine)
{
    MacMainWindow window;
    window.show();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Palvine"));
}

} // namespace palvine
