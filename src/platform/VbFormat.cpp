/*
 * Turns numbers, dates, times, strings and variants into text by a Visual Basic style pattern.
 * Each public Format overload reduces its value to a double with its decimal digits, or to a
 * date-time. A pattern is first resolved from its named form, then cut into sections at
 * semicolons, and the section chosen for the value is parsed into items that are written out one
 * by one. Number and date values can cross over: a number with a date section is written as a
 * date, and a date with a number section as its day number. Parsed number patterns are cached per
 * thread.
 */
#include "platform/VbFormat.h"

#include "platform/VbConvert.h"
#include "platform/VbDate.h"
#include "platform/VbDecimal.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>
#include <vector>

namespace vb {
namespace {

using detail::Decimal;

// ---------------------------------------------------------------- patterns

QStringList splitSections(const QString &pattern)
{
    // Quotes and backslashes stay in the sections, because the section parsers still need them to
    // tell literals from places. A semicolon inside either doesn't split: 0;"a;b" gives two
    // sections, 0 and "a;b". An unclosed quote runs to the end of the pattern.
    QStringList sections;
    QString current;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            current += c;
            current += pattern[++i];
        } else if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            current += pattern.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // Added even when empty, so the result has at least one section and callers may read the first
    // without a check. A trailing semicolon gives an empty last section.
    sections << current;
    return sections;
}

// Whether a section writes a date: it has date letters and no digit places.
bool isDateSection(const QString &section)
{
    // Escaped and quoted text is skipped, so the d in 0\d or in "day" doesn't count. One unescaped
    // 0 or # settles the matter at once, whatever letters came before it.
    bool dateLetters = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\\') {
            ++i;
        } else if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            i = end < 0 ? section.size() : end;
        } else if (c == u'0' || c == u'#') {
            return false;
        } else {
            const char16_t l = c.toLower().unicode();
            if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u'n' || l == u's' || l == u'g'
                || l == u'e')
                dateLetters = true;
        }
    }
    return dateLetters;
}

// Resolves a named format, in any letter case, to the pattern it stands for. The two general forms
// have no pattern: they return an empty string and set their flag, while an empty pattern returns
// empty with both flags false. Any other text comes back as it was given, not in lower case, so
// its literals keep their case.
QString namedPattern(const QString &pattern, bool &generalNumber, bool &generalDate)
{
    generalNumber = false;
    generalDate = false;
    const QString name = pattern.toLower();
    if (name == u"general number") {
        generalNumber = true;
        return {};
    }
    if (name == u"general date") {
        generalDate = true;
        return {};
    }
    if (name == u"fixed")
        return QStringLiteral("0.00");
    if (name == u"standard")
        return QStringLiteral("#,##0.00");
    if (name == u"percent")
        return QStringLiteral("0.00%");
    if (name == u"short date")
        return QStringLiteral("yyyy/mm/dd");
    if (name == u"long date")
        return QStringLiteral("yyyy年m月d日");
    if (name == u"long time")
        return QStringLiteral("h:nn:ss");
    if (name == u"short time")
        return QStringLiteral("hh:nn");
    return pattern;
}

// ---------------------------------------------------------------- numbers

struct NumItem
{
    // Zero is a place that must show a digit, Hash one that may stay blank. `fraction` tells
    // whether the item stands after the point; `text` is used by Literal alone.
    enum Kind { Zero, Hash, Point, Literal } kind;
    bool fraction = false;
    QString text;
};

struct NumPattern
{
    std::vector<NumItem> items;
    bool grouping = false;
    int scale = 0; // divide by 1000 this many times
    bool percent = false;
};

// Breaks a number section into places, a point and literals. Commas are not items: they only set
// flags for the whole section. Only the first point is a decimal point; a later one is written as
// a literal.
NumPattern parseNumberSection(const QString &s)
{
    NumPattern p;
    bool afterPoint = false;
    int intPlaces = 0;
    std::vector<int> commas; // whole places seen before each comma
    auto literal = [&](const QString &text) { p.items.push_back({NumItem::Literal, afterPoint, text}); };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'0' || c == u'#') {
            p.items.push_back({c == u'0' ? NumItem::Zero : NumItem::Hash, afterPoint, {}});
            if (!afterPoint)
                ++intPlaces;
        } else if (c == u'.' && !afterPoint) {
            p.items.push_back({NumItem::Point, false, {}});
            afterPoint = true;
        } else if (c == u',') {
            if (!afterPoint)
                commas.push_back(intPlaces);
        } else if (c == u'%') {
            // The flag multiplies by 100 once, however many signs there are, while each sign is
            // still written where it stands.
            p.percent = true;
            literal(QStringLiteral("%"));
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                literal(QString(s[++i]));
        } else if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            literal(s.mid(i + 1, stop - i - 1));
            i = stop;
        } else {
            literal(QString(c));
        }
    }
    // What a comma means depends on the places after it, so it can be judged only now that all are
    // counted. Between whole places it turns on grouping; after the last one it divides by 1000;
    // before the first it does nothing. With #,##0, there are 4 places and commas after 1 and 4,
    // so both apply: 1234567 becomes 1,235.
    for (const int before : commas) {
        if (before > 0 && before < intPlaces)
            p.grouping = true;
        else if (before > 0 && before == intPlaces)
            ++p.scale;
    }
    return p;
}

// Writes the digits of `d` into the places of a parsed section. `d` is taken by value because it
// is scaled and rounded here. `writeSign` is false when the section was chosen for negative values
// and supplies its own sign, such as brackets.
QString formatNumberSection(Decimal d, const NumPattern &p, bool writeSign)
{
    // Moving the decimal point scales exactly, without the binary error that a multiplication of
    // doubles could add.
    if (!d.isZero()) {
        if (p.percent)
            d.pointPos += 2;
        d.pointPos -= 3 * p.scale;
    }

    int intPlaces = 0;
    int firstZero = -1;
    QVarLengthArray<bool, 16> fractionZero; // per fraction place: "0" (true) or "#"
    bool hasPoint = false;
    for (const NumItem &item : p.items) {
        if (item.kind == NumItem::Point) {
            hasPoint = true;
        } else if (item.kind == NumItem::Zero || item.kind == NumItem::Hash) {
            if (item.fraction) {
                fractionZero.push_back(item.kind == NumItem::Zero);
            } else {
                // All whole places from the first 0 onwards are compulsory, even a # that follows
                // it. #0# has 3 places with the first 0 at index 1, so at least 2 digits are
                // written and 5 becomes 05.
                if (item.kind == NumItem::Zero && firstZero < 0)
                    firstZero = intPlaces;
                ++intPlaces;
            }
        }
    }
    const int decimals = static_cast<int>(fractionZero.size());
    // Rounding must follow the scaling and come before the digits are split, since a carry can
    // reach the whole part: 9.96 with 0.0 becomes 10.0.
    detail::roundHalfAwayFromZero(d, decimals);

    std::string whole = detail::integerDigits(d);
    const int minWhole = firstZero < 0 ? 0 : intPlaces - firstZero;
    if (static_cast<int>(whole.size()) < minWhole)
        whole.insert(0, minWhole - whole.size(), '0');
    std::string fraction = detail::fractionDigits(d);
    // Gives every fraction place a digit, so the loops below can index `fraction` by place.
    fraction.resize(decimals, '0');
    // Places after the last "0" place show a digit only up to the last
    // non-zero digit.
    int lastShown = -1;
    // A zero before the last shown digit is kept. With 0.0##, 1.5 has the digits 500 and stops
    // after the first, giving 1.5, while 1.505 shows all three.
    for (int q = 0; q < decimals; ++q) {
        if (fractionZero[q] || fraction[q] != '0')
            lastShown = q;
    }

    const int k = static_cast<int>(whole.size());
    QString out;
    out.reserve(2 * k + decimals + 8);
    auto emitWhole = [&](int from, int to) {
        for (int j = from; j < to; ++j) {
            out += QLatin1Char(whole[j]);
            // Separators are placed by the digits left to the right in the whole number, not in
            // the range being written, so grouping comes out the same whether digits are written
            // together or one place at a time.
            const int right = k - 1 - j;
            if (p.grouping && right > 0 && right % 3 == 0)
                out += QLatin1Char(',');
        }
    };
    int place = 0;
    int fractionPlace = 0;
    for (const NumItem &item : p.items) {
        switch (item.kind) {
        case NumItem::Zero:
        case NumItem::Hash:
            if (item.fraction) {
                if (fractionPlace <= lastShown)
                    out += QLatin1Char(fraction[fractionPlace]);
                ++fractionPlace;
            } else {
                // The first place also takes the digits for which there are no places, and later
                // places take one each, aligned to the right. 12345 with 0-00 writes 123, the
                // hyphen, then 45. When there are fewer digits than places, the leading places
                // write nothing.
                if (place == 0) {
                    emitWhole(0, std::max(0, k - (intPlaces - 1)));
                } else {
                    const int j = k - (intPlaces - place);
                    if (j >= 0)
                        emitWhole(j, j + 1);
                }
                ++place;
            }
            break;
        case NumItem::Point:
            // In a pattern such as .00 no place has written the whole digits, so they go out just
            // before the point: 12.5 becomes 12.50.
            if (intPlaces == 0)
                emitWhole(0, k);
            out += QLatin1Char('.');
            break;
        case NumItem::Literal:
            out += item.text;
            break;
        }
    }
    if (intPlaces == 0 && !hasPoint)
        emitWhole(0, k);
    // The sign goes before everything, leading literals included: -5 with \$0 becomes -$5.
    if (writeSign && d.negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

QString formatDateSection(const QDateTime &value, const QString &section);

// A pattern for numbers taken apart: its named form, its sections, and for
// each section whether it writes a date or else its number places.
struct NumberPattern
{
    // The caller's text exactly as given, which is the key of the cache. It is compared with case,
    // so "Fixed" and "fixed" take two entries.
    QString pattern;
    bool generalNumber = false;
    bool generalDate = false;
    QString named;
    // The three lists run in parallel, one entry per section. They stay empty when `named` is
    // empty, so that case must be handled before any indexing. A date section has an unused
    // default entry in `numbers`.
    QStringList sections;
    std::vector<char> dateSection;
    std::vector<NumPattern> numbers;
};

// The taken-apart form of a pattern. A program formats with a handful of
// patterns over and over: the last few are kept, per thread.
const NumberPattern &numberPattern(const QString &pattern)
{
    // The vector must not grow beyond this, as growth would move the entries and break references
    // already returned. Once it is full, slots are overwritten in turn, starting with the oldest.
    // A returned reference should therefore be used at once and not kept across further lookups.
    constexpr size_t Kept = 16;
    thread_local std::vector<NumberPattern> kept = [] {
        std::vector<NumberPattern> v;
        v.reserve(Kept); // a kept pattern stays where it is until replaced
        return v;
    }();
    thread_local size_t next = 0;
    for (const NumberPattern &p : kept)
        if (p.pattern == pattern)
            return p;
    NumberPattern p;
    p.pattern = pattern;
    p.named = namedPattern(pattern, p.generalNumber, p.generalDate);
    if (!p.named.isEmpty()) {
        p.sections = splitSections(p.named);
        for (const QString &section : p.sections) {
            const bool date = isDateSection(section);
            p.dateSection.push_back(date);
            p.numbers.push_back(date ? NumPattern() : parseNumberSection(section));
        }
    }
    if (kept.size() < Kept) {
        kept.push_back(std::move(p));
        return kept.back();
    }
    NumberPattern &slot = kept[next];
    next = (next + 1) % Kept;
    slot = std::move(p);
    return slot;
}

// A number with a pattern. `value` is the number itself (for date patterns),
// `d` its decimal digits, `general` gives its text without a pattern.
template <class General>
QString formatNumber(double value, const Decimal &d, const QString &pattern, General &&general)
{
    // The general cases come first: both have an empty `named` and so no sections to index.
    const NumberPattern &np = numberPattern(pattern);
    if (np.generalDate)
        return GeneralDate(DoubleToDate(value));
    if (np.named.isEmpty())
        return general();
    Decimal digits = d;
    qsizetype section = 0;
    bool writeSign = true;
    // A negative number takes the second section without its sign: -5 with 0;(0) becomes (5). If
    // that section is empty, the first one is used and the sign is written, so 0;;0 gives -5. The
    // double is negated too, for the case that the chosen section is a date.
    if (np.sections.size() >= 2 && digits.negative && !np.sections[1].isEmpty()) {
        section = 1;
        digits.negative = false;
        writeSign = false;
        value = -value;
    } else if (np.sections.size() >= 3 && digits.isZero() && !np.sections[2].isEmpty()) {
        // Zero is judged before rounding. With 0.0;-0.0;000 a true zero takes the third section,
        // but 0.001 stays in the first and is written as 0.0. Sections after the third are not
        // used.
        section = 2;
    }
    if (np.dateSection[size_t(section)])
        return formatDateSection(DoubleToDate(value), np.sections[section]);
    return formatNumberSection(digits, np.numbers[size_t(section)], writeSign);
}

// ---------------------------------------------------------------- dates

struct DateItem
{
    enum Kind {
        Year4,
        Year2,
        DayOfYear,
        Month,
        Month2,
        MonthAbbr,
        MonthName,
        Day,
        Day2,
        WeekdayAbbr,
        WeekdayName,
        Hour,
        Hour2,
        Minute,
        Minute2,
        Second,
        Second2,
        // The five AM/PM kinds must stay next to each other, from AmPmUpper to AmPmLocale, because
        // formatDateSection tests for them as a range.
        AmPmUpper,
        AmPmLower,
        APUpper,
        APLower,
        AmPmLocale,
        EraLetter,
        EraFirst,
        EraName,
        EraYear,
        EraYear2,
        Literal
    } kind;
    QString text;
};

// Counts how often a letter repeats from position i, in either case; `lower` must be the
// lower-case form. Callers have already matched the letter at i, so the result is at least 1 and
// can index their tables as n - 1.
int runLength(const QString &s, qsizetype i, char16_t lower)
{
    int n = 0;
    while (i + n < s.size() && s[i + n].toLower() == QChar(lower))
        ++n;
    return n;
}

// Breaks a date section into items in two passes: the first reads letters by the length of their
// run, the second decides which months are really minutes.
std::vector<DateItem> parseDateSection(const QString &s)
{
    std::vector<DateItem> items;
    auto add = [&](DateItem::Kind kind) { items.push_back({kind, {}}); };
    auto literal = [&](const QString &text) { items.push_back({DateItem::Literal, text}); };
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        const char16_t l = c.toLower().unicode();
        const QStringView rest = QStringView(s).mid(i);
        // The markers are tested before the single letters, or their m would be read as a month.
        // The exact upper-case form is tried before the one that ignores case, so AM/PM writes
        // capitals and any other mix writes small letters.
        if (rest.startsWith(u"AM/PM")) {
            add(DateItem::AmPmUpper);
            i += 5;
        } else if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
            add(DateItem::AmPmLower);
            i += 5;
        } else if (rest.startsWith(u"A/P")) {
            add(DateItem::APUpper);
            i += 3;
        } else if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
            add(DateItem::APLower);
            i += 3;
        } else if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
            add(DateItem::AmPmLocale);
            i += 4;
        } else if (l == u'y') {
            // A run is used up in pieces of four, two or one, and the rest is read again: yyy is a
            // two-digit year followed by the day of the year.
            const int n = runLength(s, i, u'y');
            if (n >= 4) {
                add(DateItem::Year4);
                i += 4;
            } else if (n >= 2) {
                add(DateItem::Year2);
                i += 2;
            } else {
                add(DateItem::DayOfYear);
                i += 1;
            }
        } else if (l == u'm') {
            // The cap keeps the index inside the table. Letters beyond the fourth start a new item
            // on the next turn.
            const int n = std::min(runLength(s, i, u'm'), 4);
            static const DateItem::Kind kinds[] = {DateItem::Month, DateItem::Month2, DateItem::MonthAbbr,
                                                   DateItem::MonthName};
            add(kinds[n - 1]);
            i += n;
        } else if (l == u'd') {
            const int n = runLength(s, i, u'd');
            if (n >= 5) {
                // ddddd: the short date.
                add(DateItem::Year4);
                literal(QStringLiteral("/"));
                add(DateItem::Month2);
                literal(QStringLiteral("/"));
                add(DateItem::Day2);
                i += 5;
            } else {
                static const DateItem::Kind kinds[] = {DateItem::Day, DateItem::Day2, DateItem::WeekdayAbbr,
                                                       DateItem::WeekdayName};
                add(kinds[n - 1]);
                i += n;
            }
        } else if (l == u'g') {
            const int n = std::min(runLength(s, i, u'g'), 3);
            static const DateItem::Kind kinds[] = {DateItem::EraLetter, DateItem::EraFirst, DateItem::EraName};
            add(kinds[n - 1]);
            i += n;
        } else if (l == u'e') {
            const int n = std::min(runLength(s, i, u'e'), 2);
            add(n == 2 ? DateItem::EraYear2 : DateItem::EraYear);
            i += n;
        } else if (l == u'h' || l == u'n' || l == u's') {
            const int n = std::min(runLength(s, i, l), 2);
            if (l == u'h')
                add(n == 2 ? DateItem::Hour2 : DateItem::Hour);
            else if (l == u'n')
                add(n == 2 ? DateItem::Minute2 : DateItem::Minute);
            else
                add(n == 2 ? DateItem::Second2 : DateItem::Second);
            i += n;
        } else if (c == u'\\') {
            if (i + 1 < s.size())
                literal(QString(s[i + 1]));
            // Steps over the escaped character as well. After a lone backslash at the end, i
            // passes the size, which the loop condition allows for.
            i += 2;
        } else if (c == u'"') {
            const qsizetype end = s.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? s.size() : end;
            literal(s.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else {
            literal(QString(c));
            i += 1;
        }
    }

    // "m" next to an hour or a second is minutes.
    auto isKind = [](const DateItem &item, std::initializer_list<DateItem::Kind> kinds) {
        return std::find(kinds.begin(), kinds.end(), item.kind) != kinds.end();
    };
    // Only the nearest item that isn't a literal counts on each side: an hour before or a second
    // after. In yyyy/mm/dd hh:mm:ss the first mm stands between year and day and stays a month,
    // while the second follows the hour and becomes minutes. The longer mmm and mmmm are never
    // changed.
    for (size_t i = 0; i < items.size(); ++i) {
        if (!isKind(items[i], {DateItem::Month, DateItem::Month2}))
            continue;
        bool minute = false;
        for (size_t j = i; j-- > 0;) {
            if (items[j].kind == DateItem::Literal)
                continue;
            minute = isKind(items[j], {DateItem::Hour, DateItem::Hour2});
            break;
        }
        for (size_t j = i + 1; !minute && j < items.size(); ++j) {
            if (items[j].kind == DateItem::Literal)
                continue;
            minute = isKind(items[j], {DateItem::Second, DateItem::Second2});
            break;
        }
        if (minute)
            items[i].kind = items[i].kind == DateItem::Month ? DateItem::Minute : DateItem::Minute2;
    }
    return items;
}

// The Japanese era of a date: its name, its letter and its first year. A
// date before the first era has no era and counts the years of the
// Western calendar.
struct Era
{
    QString name, letter;
    int firstYear = 0;
};

Era eraOf(const QDate &date)
{
    // Must stay ordered from the newest era to the oldest, since the first start not after the
    // date wins. 1989-01-07 passes over 平成, which starts a day later, and falls in 昭和.
    static const struct
    {
        int year, month, day;
        const char16_t *name, *letter;
    } eras[] = {
        {2019, 5, 1, u"令和", u"R"},  {1989, 1, 8, u"平成", u"H"}, {1926, 12, 25, u"昭和", u"S"},
        {1912, 7, 30, u"大正", u"T"}, {1868, 1, 1, u"明治", u"M"},
    };
    for (const auto &era : eras)
        if (date >= QDate(era.year, era.month, era.day))
            return {QString::fromUtf16(era.name), QString::fromUtf16(era.letter), era.year};
    // With 1 as first year, the sum year - firstYear + 1 gives back the Western year.
    return {{}, {}, 1};
}

QString formatDateSection(const QDateTime &value, const QString &section)
{
    if (!value.isValid())
        return {};
    const std::vector<DateItem> items = parseDateSection(section);
    // The whole section is searched before anything is written, because the marker usually stands
    // after the hour that it changes.
    const bool twelveHour = std::any_of(items.begin(), items.end(), [](const DateItem &item) {
        return item.kind >= DateItem::AmPmUpper && item.kind <= DateItem::AmPmLocale;
    });
    const QDate date = value.date();
    const QTime time = value.time();
    // Taken from the 24-hour value, before the hour is folded below. There 0 becomes 12 and 13
    // becomes 1.
    const bool pm = time.hour() >= 12;
    int hour = time.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    // Monday comes first, because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday.
    static const char16_t *const weekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };

    const Era era = eraOf(date);
    QString out;
    for (const DateItem &item : items) {
        switch (item.kind) {
        case DateItem::EraLetter:
            out += era.letter;
            break;
        case DateItem::EraFirst:
            out += era.name.left(1);
            break;
        case DateItem::EraName:
            out += era.name;
            break;
        case DateItem::EraYear:
            // The first calendar year of an era counts as 1, so 2024 in 令和 is 2024 - 2019 + 1 = 6.
            out += QString::number(date.year() - era.firstYear + 1);
            break;
        case DateItem::EraYear2:
            out += two(date.year() - era.firstYear + 1);
            break;
        case DateItem::Year4:
            out += QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
            break;
        case DateItem::Year2:
            out += two(date.year() % 100);
            break;
        case DateItem::DayOfYear:
            out += QString::number(date.dayOfYear());
            break;
        case DateItem::Month:
            out += QString::number(date.month());
            break;
        case DateItem::Month2:
            out += two(date.month());
            break;
        case DateItem::MonthAbbr:
            // Writes the bare number, like a single m, so March is 3 here and 3月 under MonthName.
            // Unlike m, this kind is not turned into minutes.
            out += QString::number(date.month());
            break;
        case DateItem::MonthName:
            out += QString::number(date.month()) + QStringLiteral("月");
            break;
        case DateItem::Day:
            out += QString::number(date.day());
            break;
        case DateItem::Day2:
            out += two(date.day());
            break;
        case DateItem::WeekdayAbbr:
            out += QString::fromUtf16(weekdays[date.dayOfWeek() - 1]);
            break;
        case DateItem::WeekdayName:
            out += QString::fromUtf16(weekdays[date.dayOfWeek() - 1]) + QStringLiteral("曜日");
            break;
        case DateItem::Hour:
            out += QString::number(hour);
            break;
        case DateItem::Hour2:
            out += two(hour);
            break;
        case DateItem::Minute:
            out += QString::number(time.minute());
            break;
        case DateItem::Minute2:
            out += two(time.minute());
            break;
        case DateItem::Second:
            out += QString::number(time.second());
            break;
        case DateItem::Second2:
            out += two(time.second());
            break;
        case DateItem::AmPmUpper:
            out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
            break;
        case DateItem::AmPmLower:
            out += pm ? QStringLiteral("pm") : QStringLiteral("am");
            break;
        case DateItem::APUpper:
            out += pm ? QStringLiteral("P") : QStringLiteral("A");
            break;
        case DateItem::APLower:
            out += pm ? QStringLiteral("p") : QStringLiteral("a");
            break;
        case DateItem::AmPmLocale:
            out += pm ? QStringLiteral("午後") : QStringLiteral("午前");
            break;
        case DateItem::Literal:
            out += item.text;
            break;
        }
    }
    return out;
}

} // namespace

QString Format(double value, const QString &pattern)
{
    // Working from 15 decimal digits hides the binary remainder of a double, so 0.1 + 0.2 is
    // formatted as 0.3. The same double is passed along for date sections.
    return formatNumber(value, detail::toDecimal(value, 15), pattern, [value] { return CStr(value); });
}

QString Format(float value, const QString &pattern)
{
    // A float carries about 7 digits. Taking 15 from the widened value would bring up noise, as
    // 0.1f widens to 0.10000000149.
    return formatNumber(value, detail::toDecimal(value, 7), pattern, [value] { return CStr(value); });
}

QString Format(int32_t value, const QString &pattern)
{
    return formatNumber(value, detail::toDecimal(int64_t(value)), pattern, [value] { return CStr(value); });
}

QString Format(const QDateTime &value, const QString &pattern)
{
    if (!value.isValid())
        return {};
    bool generalNumber = false;
    bool generalDate = false;
    // An empty pattern and "general date" both come back empty and end in GeneralDate; "general
    // number" is also empty, so its flag has to be tested first.
    const QString named = namedPattern(pattern, generalNumber, generalDate);
    if (generalNumber) {
        const double number = DateToDouble(value);
        return CStr(number);
    }
    if (named.isEmpty())
        return GeneralDate(value);
    const QStringList sections = splitSections(named);
    // Only the first section decides whether the value is written as a date. Otherwise its day
    // number goes through formatNumber, which chooses among the sections by sign and zero as for
    // any number.
    if (isDateSection(sections[0]))
        return formatDateSection(value, sections[0]);
    const double number = DateToDouble(value);
    return formatNumber(number, detail::toDecimal(number, 15), named, [number] { return CStr(number); });
}

QString Format(const QDate &value, const QString &pattern)
{
    if (!value.isValid())
        return {};
    return Format(MakeDate(value.year(), value.month(), value.day()), pattern);
}

QString Format(const QString &value, const QString &pattern)
{
    if (value.isEmpty() || pattern.isEmpty())
        return value;
    // Text that can be read both as a number and as a date counts as a number, because this test
    // comes first. Text that is neither is returned unchanged, whatever the pattern.
    if (IsNumeric(value))
        return Format(CDbl(value), pattern);
    if (IsDate(value))
        return Format(CDate(value), pattern);
    return value;
}

QString Format(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        if (pattern.isEmpty())
            return CStr(value.toBool());
        // True counts as -1, as in Visual Basic, so with the pattern 0 it gives -1. Without a
        // pattern the text comes from the bool itself.
        return Format(int32_t(value.toBool() ? -1 : 0), pattern);
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
        return Format(int32_t(value.toInt()), pattern);
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qlonglong v = value.toLongLong();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return Format(int32_t(v), pattern);
        // Beyond 32 bits the digits are taken from the integer, since a double can't hold every
        // value above 2^53 exactly. The double passed here serves date patterns only.
        return formatNumber(double(v), detail::toDecimal(int64_t(v)), pattern, [v] { return QString::number(v); });
    }
    case QMetaType::Float:
        return Format(value.toFloat(), pattern);
    case QMetaType::Double:
        return Format(value.toDouble(), pattern);
    case QMetaType::QDate:
        return Format(value.toDate(), pattern);
    case QMetaType::QDateTime:
        return Format(value.toDateTime(), pattern);
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        // 1899-12-30 is day zero of the date numbering, so a number pattern sees only the fraction
        // of the day: 18:00 with 0.00 gives 0.75. Milliseconds are dropped.
        return Format(MakeDate(1899, 12, 30, t.hour(), t.minute(), t.second()), pattern);
    }
    default:
        // Strings and all remaining types are formatted by their text, so a string holding 12.5
        // still obeys a number pattern.
        return Format(value.toString(), pattern);
    }
}

} // namespace vb
