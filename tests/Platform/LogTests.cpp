#include "Platform/Log.h"

#include <gtest/gtest.h>

namespace {
PALVINE_LOG_CATEGORY(logTestStartup, "Tests", "Startup")
}

TEST(Log, CategoryNameJoinsSubsystemAndCategory)
{
    EXPECT_STREQ(logTestStartup().categoryName(), "palvine.Tests.Startup");
}
