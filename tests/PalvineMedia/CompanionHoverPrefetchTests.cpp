#include "PalvineMedia/Prefetch/CompanionHoverPrefetch.h"
#include "Platform/Async/ManualClock.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace palvine {
namespace {

using namespace std::chrono_literals;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

TEST(CompanionHoverPrefetch, StartsOnlyAfterTheDelayForTheCardStillHovered)
{
    auto clock = std::make_shared<ManualClock>();
    CompanionHoverPrefetch prefetch(clock);
    QStringList loaded;
    const auto load = [&](const char* id) {
        return [&loaded, id]() -> QCoro::Task<void> {
            loaded.append(QString::fromLatin1(id));
            co_return;
        };
    };

    prefetch.hover(s("a"), true, load("a"));
    clock->advance(200ms);
    prefetch.hover(s("a"), false, load("a"));
    clock->advance(200ms);
    EXPECT_TRUE(loaded.isEmpty());

    prefetch.hover(s("a"), true, load("a"));
    clock->advance(100ms);
    prefetch.hover(s("b"), true, load("b"));
    clock->advance(250ms);
    EXPECT_TRUE(loaded.isEmpty());
    clock->advance(50ms);
    EXPECT_EQ(loaded, QStringList{s("b")});

    prefetch.hover(s("b"), true, load("b")); // still hovered: nothing new
    clock->advance(400ms);
    EXPECT_EQ(loaded.size(), 1);
}

} // namespace
} // namespace palvine
