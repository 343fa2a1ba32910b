// Text functions with the rules of the original run time. Lengths and
// positions count UTF-16 units (characters), positions from 1; byte-counted
// work lives in the code page 932 helpers. Invalid arguments (a negative
// length, a start below 1) raise error 5 as the original does.
#pragma once

#include <QString>

#include <cstdint>

namespace vb {

int32_t Len(const QString &text);

// The first / last n characters (the whole text when n is at least its length).
QString Left(const QString &text, int32_t n);
QString Right(const QString &text, int32_t n);

// From character `start` (1-based) on, `length` characters or the rest; ""
// when start lies beyond the end.
QString Mid(const QString &text, int32_t start);
QString Mid(const QString &text, int32_t start, int32_t length);

// Remove blanks (U+0020 only): tabs and the full-width space "　" stay.
QString LTrim(const QString &text);
QString RTrim(const QString &text);
QString Trim(const QString &text);

// Upper / lower case of every letter, the full-width ones included; the length
// never changes ("ß" stays).
QString UCase(const QString &text);
QString LCase(const QString &text);

// Position (1-based) of the first `find` in `text` at or after `start`, or 0.
// Exact comparison. An empty `find` gives `start` when start lies within the
// text, else 0.
int32_t InStr(const QString &text, const QString &find);
int32_t InStr(int32_t start, const QString &text, const QString &find);
// Position of the last `find` that begins at or before `start` (-1: the end).
int32_t InStrRev(const QString &text, const QString &find, int32_t start = -1);

// Character codes. Asc and Chr use the code page 932 code, as key codes do:
// a double-byte character is its lead byte * 256 + trail byte, as a 16-bit
// value negative ("あ" is &H82A0 = -32096). AscW and ChrW use the UTF-16
// unit. Asc of "" and a code outside -32768..65535 raise 5.
int16_t Asc(const QString &text);
QString Chr(int32_t code);
int16_t AscW(const QString &text);
QString ChrW(int32_t code);

// n blanks.
QString Space(int32_t n);

// StrConv conversions that the program uses; flags may be combined
// (Wide | UpperCase).
enum StrConvFlag : int {
    UpperCase = 1,
    LowerCase = 2,
    Wide = 4,      // ASCII, the blank and half-width katakana to full width
    Narrow = 8,    // full-width ASCII, the full-width space and katakana to half width
    Katakana = 16, // hiragana to katakana
    Hiragana = 32, // katakana to hiragana
};
QString StrConv(const QString &text, int conversion);

} // namespace vb
