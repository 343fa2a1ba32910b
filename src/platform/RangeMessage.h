// The words every number entry uses to refuse a value, so that a box of any
// layer (a window's number box, a grid cell, a spin box) says it alike.
#pragma once

#include <QString>

namespace ui {

// 「入力値が範囲外です。0～999.999の範囲で入力してください。」, each bound a
// plain decimal number in its shortest form (the bounds in either order).
QString rangeMessage(double minimum, double maximum);

// Why a pasted text gives no number of an entry, as the refusals say it.
QString unreadableNumberReason();

// The refusal of a paste that gives no number of the box named `caption`
// ("風速の許容範囲"): the box keeps what it held.
QString unreadableNumberMessage(const QString &caption, const QString &pasted);

} // namespace ui
