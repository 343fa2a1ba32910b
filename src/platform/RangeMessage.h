// The words every number entry uses to refuse a value outside its range, so
// that a box of any layer (a window's number box, a grid cell, a spin box)
// says it alike.
#pragma once

#include <QString>

namespace ui {

// 「入力値が範囲外です。0～999.999の範囲で入力してください。」, each bound a
// plain decimal number in its shortest form (the bounds in either order).
QString rangeMessage(double minimum, double maximum);

} // namespace ui
