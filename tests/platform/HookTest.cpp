#include "common/TestSupport.h"
#include "platform/ScopedHook.h"

#include <gtest/gtest.h>

namespace {

zel::Hook<int(int)> twice;

} // namespace

// A hook changed for a while must come back as it was, even when it was
// empty or when changes nest. Without this, a test that puts its own
// function in (or takes the program's out) leaves it so for every test
// after it in the process.
TEST(Hook, AScopedInstallPutsBackWhatItReplacedInReverseOrder)
{
    const zel::ScopedHook program(twice, [](int x) { return 2 * x; });
    {
        const zel::ScopedHook<int(int)> watching(twice, [&](int x) { return watching.previous()(x) + 1; });
        EXPECT_EQ(twice(5), 11) << "an observer passes the call on";
        {
            const zel::ScopedHook removed(twice, nullptr);
            EXPECT_FALSE(twice.installed());
            testsupport::SoftAsserts asserts;
            EXPECT_EQ(twice(5), 0) << "an empty hook answers the default";
            EXPECT_EQ(asserts.conditions().size(), 1);
        }
        EXPECT_EQ(twice(5), 11);
    }
    EXPECT_EQ(twice(5), 10);
}

TEST(Hook, AScopedInstallOnAnEmptyHookLeavesItEmpty)
{
    {
        const zel::ScopedHook installed(twice, [](int x) { return 2 * x; });
        EXPECT_TRUE(twice.installed());
        EXPECT_FALSE(installed.previous());
    }
    EXPECT_FALSE(twice.installed());
}
