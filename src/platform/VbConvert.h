// Number conversions with the rules of the original run time: whole numbers
// round halves to the even neighbour, overflow is error 6, text that is no
// number is error 13, and numbers held as text are read by their leading
// number (Val).
#pragma once

#include <QString>

#include <cstdint>

namespace vb {

// To a 16-bit whole number: the nearest one, an exact half to the even
// neighbour (2.5 -> 2, 3.5 -> 4, -0.5 -> 0). Raises 6 when the rounded value
// lies outside -32768..32767 (also for NaN).
int16_t CInt(double value);
// The text read as a number (CDbl), then as CInt.
int16_t CInt(const QString &text);

// To a 32-bit whole number, with the same rule and range -2^31..2^31-1.
int32_t CLng(double value);
int32_t CLng(const QString &text);

// To single precision; raises 6 when the value is beyond the float range.
float CSng(double value);

// The text as a number under the Japanese locale: blanks around it, a sign,
// digits with "," between groups, one ".", an exponent ("E" or "D"), or a
// hexadecimal "&H" / octal "&O" number. Raises 13 when the text is no number
// (also when it is empty) and 6 when it is beyond the double range.
double CDbl(const QString &text);

// Whether CDbl would accept the text.
bool IsNumeric(const QString &text);

// The greatest whole number not above the value (Int(-2.5) = -3).
double Int(double value);
// The whole part, cut toward zero (Fix(-2.5) = -2).
double Fix(double value);

// The leading number of a text: spaces, tabs and line feeds are skipped
// wherever they stand; then an optional sign, digits, at most one decimal
// point and an optional exponent ("E" or "D", sign, digits); reading stops at
// the first other character. "&H" and "&O" start a hexadecimal or octal whole
// number (up to 4 digits read as a 16-bit and up to 8 as a 32-bit value, so
// "&HFFFF" is -1). A text without a number reads as 0; a number beyond the
// double range raises 6. The full-width space and full-width digits are not
// blanks or digits here.
double Val(const QString &text);

// A number as the original writes it as text: at most 15 significant digits
// for a double and 7 for a single, no trailing zeros, "0.5" with its leading
// zero, and the exponent form ("1E+20", "1.5E-07") when the decimal exponent
// is 15 or more (7 for a single) or below -4. Negative zero is "0".
QString CStr(double value);
QString CStr(float value);
QString CStr(int32_t value);
// "True" or "False".
QString CStr(bool value);

// Str: as CStr, with a blank in front of a number that is not negative, and
// without the zero before the decimal point (Str(0.5) = " .5").
QString Str(double value);
QString Str(int32_t value);

// Upper-case hexadecimal digits of a whole number. A negative 16-bit value
// gives its 4-digit two's complement ("FFFF"), a negative 32-bit one its
// 8-digit form ("FFFFFFFF"); a double is first rounded with CLng.
QString Hex(int16_t value);
QString Hex(int32_t value);
QString Hex(double value);

} // namespace vb
