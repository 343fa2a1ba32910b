#include "platform/VbError.h"

#include <gtest/gtest.h>

// A raised error must keep its number and carry the standard text when the
// raiser gives none, since messages shown to the user are built from both.
TEST(VbError, KeepsNumberAndFillsStandardDescription)
{
    try {
        throw VbError(VbErr::Overflow);
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), 6);
        EXPECT_EQ(e.description(), QStringLiteral("オーバーフローしました。"));
    }
    EXPECT_EQ(VbError(70, QStringLiteral("独自")).description(), QStringLiteral("独自"));
}
