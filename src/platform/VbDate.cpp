#include "platform/VbDate.h"

#include "platform/VbError.h"

#include <QTimeZone>

#include <cmath>
#include <optional>

namespace vb {
namespace {

constexpr qint64 kMsPerDay = 86400000;

QDate dayZero()
{
    return QDate(1899, 12, 30);
}

QDateTime wallClock(QDate date, QTime time)
{
    return QDateTime(date, time, QTimeZone::utc());
}

// A run of ASCII digits at `i` (advancing i); nullopt when there is none.
std::optional<int> readNumber(const QString &s, qsizetype &i, int maxDigits = 4)
{
    int value = 0;
    int count = 0;
    while (i < s.size() && count < maxDigits && s[i] >= u'0' && s[i] <= u'9') {
        value = value * 10 + (s[i].unicode() - u'0');
        ++i;
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return value;
}

void skipBlanks(const QString &s, qsizetype &i)
{
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'　'))
        ++i;
}

bool matchWord(const QString &s, qsizetype &i, QStringView word)
{
    if (QStringView(s).mid(i).startsWith(word, Qt::CaseInsensitive)) {
        i += word.size();
        return true;
    }
    return false;
}

// Reads a date part at i; the separators decide what the numbers are.
std::optional<QDate> readDatePart(const QString &s, qsizetype &i)
{
    const qsizetype start = i;
    std::optional<int> a = readNumber(s, i);
    if (!a || i >= s.size()) {
        i = start;
        return std::nullopt;
    }
    const QChar sep = s[i];
    const bool kanji = sep == u'年' || sep == u'月';
    if (!(sep == u'/' || sep == u'-' || sep == u'.' || kanji)) {
        i = start;
        return std::nullopt;
    }
    const qsizetype afterFirst = i - start;
    ++i;
    std::optional<int> b = readNumber(s, i, 2);
    if (!b) {
        i = start;
        return std::nullopt;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    bool yearWritten = false;
    if (sep == u'月') {
        month = *a;
        day = *b;
        if (i < s.size() && s[i] == u'日')
            ++i;
    } else {
        const QChar second = i < s.size() ? s[i] : QChar();
        const bool third = kanji ? second == u'月' : second == sep;
        if (third) {
            ++i;
            std::optional<int> c = readNumber(s, i, 2);
            if (!c) {
                i = start;
                return std::nullopt;
            }
            if (kanji && i < s.size() && s[i] == u'日')
                ++i;
            year = *a;
            month = *b;
            day = *c;
            yearWritten = true;
            if (afterFirst <= 2)
                year += year < 30 ? 2000 : 1900;
        } else if (kanji) {
            i = start;
            return std::nullopt;
        } else {
            month = *a;
            day = *b;
        }
    }
    if (!yearWritten)
        year = QDate::currentDate().year();
    const QDate date(year, month, day);
    if (!date.isValid() || year < 100 || year > 9999) {
        i = start;
        return std::nullopt;
    }
    return date;
}

// Reads a time part at i: h:nn[:ss] with AM/PM before or after.
std::optional<QTime> readTimePart(const QString &s, qsizetype &i)
{
    const qsizetype start = i;
    int half = 0; // 1 morning, 2 afternoon
    auto readMarker = [&] {
        if (matchWord(s, i, u"午前") || matchWord(s, i, u"AM"))
            half = 1;
        else if (matchWord(s, i, u"午後") || matchWord(s, i, u"PM"))
            half = 2;
    };
    readMarker();
    skipBlanks(s, i);
    std::optional<int> h = readNumber(s, i, 2);
    if (!h || i >= s.size() || s[i] != u':') {
        i = start;
        return std::nullopt;
    }
    ++i;
    std::optional<int> m = readNumber(s, i, 2);
    if (!m) {
        i = start;
        return std::nullopt;
    }
    int sec = 0;
    if (i < s.size() && s[i] == u':') {
        ++i;
        std::optional<int> sv = readNumber(s, i, 2);
        if (!sv) {
            i = start;
            return std::nullopt;
        }
        sec = *sv;
    }
    if (half == 0) {
        qsizetype j = i;
        skipBlanks(s, j);
        qsizetype k = j;
        if (matchWord(s, k, u"AM") || matchWord(s, k, u"午前")) {
            half = 1;
            i = k;
        } else if (matchWord(s, k, u"PM") || matchWord(s, k, u"午後")) {
            half = 2;
            i = k;
        }
    }
    int hour = *h;
    if (half != 0) {
        if (hour < 1 || hour > 12) {
            i = start;
            return std::nullopt;
        }
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    const QTime time(hour, *m, sec);
    if (!time.isValid()) {
        i = start;
        return std::nullopt;
    }
    return time;
}

std::optional<QDateTime> parseDate(const QString &text)
{
    qsizetype i = 0;
    skipBlanks(text, i);
    std::optional<QDate> date = readDatePart(text, i);
    skipBlanks(text, i);
    std::optional<QTime> time = readTimePart(text, i);
    skipBlanks(text, i);
    if (i != text.size() || (!date && !time))
        return std::nullopt;
    return wallClock(date.value_or(dayZero()), time.value_or(QTime(0, 0)));
}

} // namespace

QDateTime Today()
{
    return wallClock(QDate::currentDate(), QTime(0, 0));
}

QDateTime MakeDate(int year, int month, int day, int hour, int minute, int second)
{
    return wallClock(QDate(year, month, day), QTime(hour, minute, second));
}

QString GeneralDate(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    const bool hasTime = time.hour() != 0 || time.minute() != 0 || time.second() != 0;
    const QString timeText = QStringLiteral("%1:%2:%3")
                                 .arg(time.hour())
                                 .arg(time.minute(), 2, 10, QLatin1Char('0'))
                                 .arg(time.second(), 2, 10, QLatin1Char('0'));
    if (date == dayZero())
        return timeText;
    const QString dateText = QStringLiteral("%1/%2/%3")
                                 .arg(date.year(), 4, 10, QLatin1Char('0'))
                                 .arg(date.month(), 2, 10, QLatin1Char('0'))
                                 .arg(date.day(), 2, 10, QLatin1Char('0'));
    return hasTime ? dateText + QLatin1Char(' ') + timeText : dateText;
}

QString CStr(const QDateTime &value)
{
    return GeneralDate(value);
}

QDateTime CDate(const QString &text)
{
    const std::optional<QDateTime> value = parseDate(text);
    if (!value)
        throw VbError(VbErr::TypeMismatch);
    return *value;
}

bool IsDate(const QString &text)
{
    return parseDate(text).has_value();
}

double DateToDouble(const QDateTime &value)
{
    const double days = static_cast<double>(dayZero().daysTo(value.date()));
    const double fraction = static_cast<double>(value.time().msecsSinceStartOfDay()) / kMsPerDay;
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime DoubleToDate(double value)
{
    // 100/01/01 .. 9999/12/31 23:59:59
    if (!(value >= -657434.0 && value < 2958466.0))
        throw VbError(VbErr::Overflow);
    const double whole = std::trunc(value);
    qint64 ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    qint64 days = static_cast<qint64>(whole);
    if (ms >= kMsPerDay) {
        ms -= kMsPerDay;
        days += value < 0 ? -1 : 1;
    }
    return wallClock(dayZero().addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace vb
