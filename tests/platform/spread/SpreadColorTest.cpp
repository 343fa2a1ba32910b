// The one conversion of colour numbers.
#include "platform/spread/SpreadColor.h"

#include <gtest/gtest.h>

using namespace spread;

namespace {

struct ColorCase
{
    const char *name;
    OleColor value;
    QColor expected;
};

// Without it, &HBBGGRR read as RGB would swap red and blue (the lock yellow
// &HB3FFFF would turn pale blue).
TEST(SpreadColor, ColourNumbersAreBlueGreenRedAndSystemColoursHaveFixedValues)
{
    const ColorCase cases[] = {
        {"lock yellow", 0xB3FFFF, QColor(255, 255, 179)},
        {"blue of an edited coefficient", 0xFF0000, QColor(0, 0, 255)},
        {"red", 0x0000FF, QColor(255, 0, 0)},
        {"window background", SysColor::Window, QColor(255, 255, 255)},
        {"window text", SysColor::WindowText, QColor(0, 0, 0)},
        {"button face", SysColor::ButtonFace, QColor(240, 240, 240)},
        {"grey text", SysColor::GrayText, QColor(109, 109, 109)},
    };
    for (const ColorCase &c : cases)
        EXPECT_EQ(toQColor(c.value), c.expected) << c.name;
    EXPECT_FALSE(toQColor(kNoColor).isValid());
    EXPECT_FALSE(toQColor(0x800000FFu).isValid());
    EXPECT_EQ(fromQColor(QColor(255, 255, 179)), 0xB3FFFFu);
    EXPECT_EQ(rgb(255, 255, 179), 0xB3FFFFu);
}

} // namespace
