// Dates as the original run time converts them under the Japanese locale.
//
// A date value is a wall-clock date and time without a time zone, held in a
// QDateTime. The functions here read only its date() and time(), and the
// values they build are in Qt::UTC, so that no daylight-saving rule of the
// machine can move or reject a stored time. Milliseconds are carried but
// never shown.
#pragma once

#include <QDateTime>
#include <QString>

namespace vb {

// The current local wall-clock date, at midnight.
QDateTime Today();

// A date and time as one wall-clock value (Qt::UTC).
QDateTime MakeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The general date text: "yyyy/mm/dd" and, when the value has a time of day,
// a blank and the time as "h:nn:ss" (hours without a leading zero); a value
// whose date is 1899/12/30 (day 0) is written as its time alone. An invalid
// QDateTime gives "". Milliseconds are cut off.
QString GeneralDate(const QDateTime &value);
QString CStr(const QDateTime &value);

// A text read as a date: "yyyy/m/d", "yyyy-m-d", "yyyy.m.d" or "yyyy年m月d日"
// (a two-digit year means 1930..2029; "m/d" alone takes the current year),
// and/or a time "h:nn" or "h:nn:ss" with an optional "AM"/"PM" ("午前"/"午後");
// a time alone falls on 1899/12/30. Blanks around are ignored. Raises 13 when
// the text is no date.
QDateTime CDate(const QString &text);
bool IsDate(const QString &text);

// The original's number of a date: days since 1899/12/30 with the time of day
// as the fraction (-1.25 is 1899/12/29 06:00). Raises 6 outside the years
// 100..9999 in the reverse direction.
double DateToDouble(const QDateTime &value);
QDateTime DoubleToDate(double value);

} // namespace vb
