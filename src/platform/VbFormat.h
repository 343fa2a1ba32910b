// Format: a value written with a pattern, as the original run time does it
// under the Japanese locale.
//
// Number patterns: "0" always shows a digit, "#" only a significant one; a ","
// between digit places groups the whole part by thousands, "," right before
// the point (or at the end) divides by 1000; "." sets the decimals, to which
// the value is rounded; "%" multiplies by 100; "\x" and "..." are literal, as
// is every other character ("-#0.0" writes its "-"). Digits beyond the
// pattern's whole places are still written. Up to three sections separated by
// ";" serve positive, negative (written without sign) and zero values.
//
// Rounding is that of the original: the number is first written with 15
// significant digits (7 for a single), then rounded on those decimal digits
// with halves away from zero, so Format(12.345, "##0.00") is "12.35" although
// 12.345 is a little below that in binary. A negative value that rounds to
// zero keeps its sign ("-0.00"), as in the original.
//
// Date patterns: yyyy, yy, m, mm, d, dd, h, hh, n, nn, s, ss (any case), "/"
// and ":" and other literals; "m" right after an hour or right before a
// second means minutes ("YYYY/MM/DD HH:MM"). The Japanese era: ggg its name
// ("令和"), gg its first character, g its letter ("R"), e and ee the year of
// the era. A date given a number pattern is
// formatted as its number of days, a number given a date pattern as the date
// of that number.
//
// An empty pattern writes the value as CStr does (general date for dates).
// Named formats "General Number", "Fixed", "Standard", "Percent",
// "General Date", "Short Date", "Long Time" and "Short Time" are understood.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace vb {

QString Format(double value, const QString &pattern = {});
QString Format(float value, const QString &pattern = {});
QString Format(int32_t value, const QString &pattern = {});
QString Format(const QDateTime &value, const QString &pattern = {});
QString Format(const QDate &value, const QString &pattern = {});
// A text that is a number (CDbl) is formatted as that number, one that is a
// date (CDate) as that date; any other text comes back unchanged.
QString Format(const QString &value, const QString &pattern = {});
// By the variant's type: numbers, dates and texts as above; Boolean as -1 / 0
// (or "True" / "False" without pattern); null or invalid gives "".
QString Format(const QVariant &value, const QString &pattern = {});

} // namespace vb
