// The one conversion between the program's colour numbers (&H00BBGGRR, and
// the system colours &H800000nn) and Qt colours. Everything that paints a
// cell or a header goes through it, so a colour reads the same everywhere.
#pragma once

#include "platform/spread/SpreadTypes.h"

#include <QColor>

namespace spread {

// System colours the program names.
namespace SysColor {
inline constexpr OleColor Highlight = 0x8000000Du;
inline constexpr OleColor Window = 0x80000005u;
inline constexpr OleColor WindowText = 0x80000008u;
inline constexpr OleColor ButtonFace = 0x8000000Fu;
inline constexpr OleColor ButtonShadow = 0x80000010u;
inline constexpr OleColor GrayText = 0x80000011u;
inline constexpr OleColor ButtonText = 0x80000012u;
inline constexpr OleColor ButtonHighlight = 0x80000014u; // 3-D highlight
} // namespace SysColor

// &H00BBGGRR or a system colour to a Qt colour. System colours take fixed
// classic values so that the look does not depend on the desktop theme;
// kNoColor and unknown system indexes give an invalid QColor.
QColor toQColor(OleColor value);

// A Qt colour to &H00BBGGRR (alpha dropped).
OleColor fromQColor(const QColor &color);

// &H00BBGGRR from its three parts (the RGB function of the program).
constexpr OleColor rgb(int red, int green, int blue)
{
    return static_cast<OleColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

} // namespace spread
