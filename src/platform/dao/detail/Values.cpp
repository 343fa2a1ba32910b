/*
 * Converts loose values to the form a database field stores, moves that form into and out of
 * SQLite statements, and reads field defaults. toFieldValue is the gate: kindOf sorts the QVariant
 * into a few kinds, asNumber, asWhole or asText read it for the field's type, and failures leave
 * as VbError. bindFieldValue expects a value that has been through that gate and columnFieldValue
 * gives the same form back, so both must agree with columnDeclaration for each type. Dates travel
 * as day numbers through toOleDate and fromOleDate. parseDefault turns a default's text into a
 * DefaultSpec, which evaluateDefault later turns into a value.
 */
#include "platform/dao/detail/Values.h"

#include "platform/VbError.h"

#include <QRegularExpression>

#include <cfloat>
#include <cmath>
#include <limits>

namespace dao::detail {

namespace {

// Day number 0. It also marks a value that is a time of day without a date.
const QDate oleEpoch(1899, 12, 30);
constexpr double msPerDay = 86400000.0;

// Being noreturn, this and conversion() can end a branch of a function that must return a value.
[[noreturn]] void overflow()
{
    throw VbError(VbErr::Overflow);
}
[[noreturn]] void conversion()
{
    throw VbError(VbErr::DbDataTypeConversion);
}

enum class Kind { Null, Bool, Int, Real, Text, Date, Bytes, Other };

// Goes by the stored type alone, so a null QString inside a QVariant counts as Text, not Null. A
// type not listed here becomes Other, which toFieldValue refuses.
Kind kindOf(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return Kind::Null;
    case QMetaType::Bool:
        return Kind::Bool;
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Kind::Int;
    case QMetaType::Float:
    case QMetaType::Double:
        return Kind::Real;
    case QMetaType::QString:
    case QMetaType::QChar:
        return Kind::Text;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return Kind::Date;
    case QMetaType::QByteArray:
        return Kind::Bytes;
    default:
        return Kind::Other;
    }
}

QDateTime asDateTime(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A bare time lands on the zero date, so its day number is just the fraction: 06:00
        // becomes 0.25.
        return QDateTime(oleEpoch, v.toTime());
    default:
        return v.toDateTime();
    }
}

// A number written as text, read the way the engine converts text to a
// number: blanks around it are allowed, nothing else.
double parseNumber(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        conversion();
    return d;
}

// Any value as a number (Boolean True is -1, dates their day number).
double asNumber(const QVariant &v, Kind k)
{
    switch (k) {
    case Kind::Bool:
        return v.toBool() ? -1.0 : 0.0;
    case Kind::Int:
        // Unsigned 64-bit values are read on their own because the upper half of their range does
        // not fit a signed qlonglong.
        if (v.metaType().id() == QMetaType::ULongLong)
            return double(v.toULongLong());
        return double(v.toLongLong());
    case Kind::Real:
        return v.toDouble();
    case Kind::Text:
        return parseNumber(v.toString());
    case Kind::Date:
        return toOleDate(asDateTime(v));
    default:
        conversion();
    }
}

// Gives a whole number within lo..hi or raises Overflow. Signed and small integers are compared
// exactly; other kinds go through a double and are rounded first.
int64_t asWhole(const QVariant &v, Kind k, int64_t lo, int64_t hi)
{
    if (k == Kind::Int && v.metaType().id() != QMetaType::ULongLong) {
        const qlonglong n = v.toLongLong();
        if (n < lo || n > hi)
            overflow();
        return n;
    }
    const double d = asNumber(v, k);
    if (!std::isfinite(d))
        overflow();
    // Halves go to the even neighbour, as the engine rounds.
    const double r = std::nearbyint(d);
    // The range is tested after rounding. For a Byte, 255.4 becomes 255 and passes, 255.5 becomes
    // 256 and overflows, and -0.5 becomes 0 and passes.
    if (r < double(lo) || r > double(hi))
        overflow();
    return int64_t(r);
}

QString numberText(double d)
{
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written "0.3".
    return QString::number(d, 'g', 15);
}

QString asText(const QVariant &v, Kind k)
{
    switch (k) {
    case Kind::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Int:
        return v.toString();
    case Kind::Real:
        // A float carries about seven digits. Widened and written with fifteen, 0.1f would show as
        // 0.100000001490116.
        if (v.metaType().id() == QMetaType::Float)
            return QString::number(double(v.toFloat()), 'g', 7);
        return numberText(v.toDouble());
    case Kind::Text:
        return v.toString();
    case Kind::Date:
        return generalDateText(asDateTime(v));
    default:
        conversion();
    }
}

} // namespace

bool isKnownType(int16_t type)
{
    // A plain range test on the constants: a type numbered outside it is refused until one of the
    // bounds moves.
    return type >= dbBoolean && type <= dbMemo;
}

int32_t reportedSize(int16_t type, int32_t askedSize)
{
    switch (type) {
    case dbBoolean:
    case dbByte:
        return 1;
    case dbInteger:
        return 2;
    case dbLong:
    case dbSingle:
        return 4;
    case dbCurrency:
    case dbDouble:
    case dbDate:
        return 8;
    case dbText:
    case dbBinary:
        // Sizes 1 to 255 are kept; zero, negative and larger ones become 255, so 50 stays 50 and
        // 300 gives 255. toFieldValue uses the same result as its length limit.
        return (askedSize <= 0 || askedSize > 255) ? 255 : askedSize;
    default:
        return 0;
    }
}

// The storage class must suit what bindFieldValue binds: whole numbers and Booleans as integers,
// dates as real day numbers. SQLite's NOCASE folds ASCII letters only.
QString columnDeclaration(int16_t type)
{
    switch (type) {
    case dbBoolean:
    case dbByte:
    case dbInteger:
    case dbLong:
        return QStringLiteral("INTEGER");
    case dbCurrency:
    case dbSingle:
    case dbDouble:
    case dbDate:
        return QStringLiteral("REAL");
    case dbText:
    case dbMemo:
        return QStringLiteral("TEXT COLLATE NOCASE");
    default:
        return QStringLiteral("BLOB");
    }
}

// Works in a fixed order: values already in form, Null, kinds that cannot be converted, then the
// rules of the field's type. The cases of the switch therefore never meet Null or Other.
QVariant toFieldValue(const FieldDef &field, const QVariant &value, bool checkSize)
{
    // NaN and infinity fail this test for a Double field and go on to raise Overflow below.
    if (isFieldForm(field, value))
        return value;
    const Kind k = kindOf(value);
    // A Boolean field has no Null: it holds False instead, as the engine's do.
    if (k == Kind::Null)
        return field.Type == dbBoolean ? QVariant(false) : QVariant();
    if (k == Kind::Other)
        conversion();
    switch (field.Type) {
    case dbBoolean:
        if (k == Kind::Bool)
            return value.toBool();
        // The words are tried before the number reading. "1" matches no word and goes on to
        // asNumber, which raises a conversion error for text such as "abc".
        if (k == Kind::Text) {
            const QString t = value.toString().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
                return false;
        }
        return asNumber(value, k) != 0.0;
    case dbByte:
        // The cast fixes the type held in the QVariant to uint8_t; a plain return would store an
        // int. The Integer and Long cases do the same for their widths.
        return QVariant::fromValue(uint8_t(asWhole(value, k, 0, 255)));
    case dbInteger:
        return QVariant::fromValue(int16_t(asWhole(value, k, -32768, 32767)));
    case dbLong:
        return QVariant::fromValue(int32_t(
            asWhole(value, k, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
    case dbCurrency: {
        const double d = asNumber(value, k);
        if (!std::isfinite(d) || std::fabs(d) > 922337203685477.0)
            overflow();
        // Keeps four decimals: 1.23456 is scaled to 12345.6, rounded to 12346 and returned as
        // 1.2346.
        return std::nearbyint(d * 10000.0) / 10000.0;
    }
    case dbSingle: {
        const double d = asNumber(value, k);
        // Tested before the cast, because converting a double outside float's range is undefined
        // behaviour.
        if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX))
            overflow();
        return float(d);
    }
    case dbDouble: {
        const double d = asNumber(value, k);
        if (!std::isfinite(d))
            overflow();
        return d;
    }
    case dbDate: {
        if (k == Kind::Date) {
            const QDateTime dt = asDateTime(value);
            if (!dt.isValid())
                conversion();
            return dt;
        }
        // Text must have one of the date forms. A day number written as text, such as "45000", is
        // not accepted, though the number 45000 is.
        if (k == Kind::Text) {
            QDateTime dt;
            if (!parseGeneralDate(value.toString(), dt))
                conversion();
            return dt;
        }
        const double d = asNumber(value, k);
        // The upper bound is open so that the last day keeps its time of day: 2958465.5 passes and
        // 2958466 overflows.
        if (!std::isfinite(d) || d < -657434.0 || d >= 2958466.0)
            overflow();
        return fromOleDate(d);
    }
    case dbText:
    case dbMemo: {
        QString t = asText(value, k);
        // The length is in UTF-16 units, so a character outside the basic plane counts as two.
        // Memo text has no limit here.
        if (checkSize && field.Type == dbText && t.size() > reportedSize(dbText, field.Size))
            throw VbError(VbErr::DbFieldTooSmall);
        return t;
    }
    case dbBinary:
    case dbLongBinary: {
        // Only a byte array is taken. Text is refused because no encoding is chosen here.
        if (k != Kind::Bytes)
            conversion();
        const QByteArray b = value.toByteArray();
        if (checkSize && field.Type == dbBinary && b.size() > reportedSize(dbBinary, field.Size))
            throw VbError(VbErr::DbFieldTooSmall);
        return b;
    }
    default:
        throw VbError(VbErr::DbInvalidFieldType);
    }
}

// Binds straight from the QVariant's storage for text and bytes, so value must be in field form
// for this type and must stay unchanged while the statement uses the parameter.
void bindFieldValue(sqlite3_stmt *stmt, int index, int16_t type, const QVariant &value, bool forKey)
{
    // Values in field form are null only as an invalid QVariant.
    if (!value.isValid()) {
        // In SQL a NULL equals nothing, so a key column holds minus infinity instead, which can be
        // matched with = and sorts first.
        if (forKey)
            sqlite3_bind_double(stmt, index, nullKey);
        else
            sqlite3_bind_null(stmt, index);
        return;
    }
    switch (type) {
    case dbBoolean:
        // True is stored as -1, the same number asNumber gives it.
        sqlite3_bind_int(stmt, index, value.toBool() ? -1 : 0);
        break;
    case dbByte:
    case dbInteger:
    case dbLong:
        // A Long field's value is an int already: read without a conversion.
        sqlite3_bind_int(stmt, index,
                         value.typeId() == QMetaType::Int ? *static_cast<const int *>(value.constData())
                                                          : value.toInt());
        break;
    case dbSingle:
        sqlite3_bind_double(stmt, index, double(value.toFloat()));
        break;
    case dbCurrency:
    case dbDouble:
        sqlite3_bind_double(stmt, index,
                            value.typeId() == QMetaType::Double
                                ? *static_cast<const double *>(value.constData())
                                : value.toDouble());
        break;
    case dbDate:
        sqlite3_bind_double(stmt, index, toOleDate(value.toDateTime()));
        break;
    case dbText:
    case dbMemo: {
        // The QVariant outlives the statement's step, so no copy is needed.
        const QString *s = static_cast<const QString *>(value.constData());
        sqlite3_bind_text16(stmt, index, s->utf16(), int(s->size() * sizeof(char16_t)), SQLITE_STATIC);
        break;
    }
    default: {
        const QByteArray *b = static_cast<const QByteArray *>(value.constData());
        sqlite3_bind_blob(stmt, index, b->constData(), int(b->size()), SQLITE_STATIC);
        break;
    }
    }
}

// Picks the C++ type by the field's type, not by what SQLite stored, so each value comes back in
// the type toFieldValue would give. A NULL becomes an invalid QVariant, for Boolean columns too.
QVariant columnFieldValue(sqlite3_stmt *stmt, int column, int16_t type)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return {};
    switch (type) {
    case dbBoolean:
        return sqlite3_column_int(stmt, column) != 0;
    case dbByte:
        return QVariant::fromValue(uint8_t(sqlite3_column_int(stmt, column)));
    case dbInteger:
        return QVariant::fromValue(int16_t(sqlite3_column_int(stmt, column)));
    case dbLong:
        return QVariant::fromValue(int32_t(sqlite3_column_int(stmt, column)));
    case dbSingle:
        return float(sqlite3_column_double(stmt, column));
    case dbCurrency:
    case dbDouble:
        return sqlite3_column_double(stmt, column);
    case dbDate:
        return fromOleDate(sqlite3_column_double(stmt, column));
    case dbText:
    case dbMemo: {
        // The text is fetched before its size, since the fetch may convert it to UTF-16 and the
        // size must be that of the converted text. QString copies it, as SQLite's buffer lasts
        // only until the next step or conversion.
        const void *p = sqlite3_column_text16(stmt, column);
        const int bytes = sqlite3_column_bytes16(stmt, column);
        return QString(reinterpret_cast<const QChar *>(p), bytes / 2);
    }
    default: {
        // SQLite returns a null pointer for an empty blob. With a length of 0 this still makes a
        // valid QVariant holding an empty array, distinct from Null.
        const void *p = sqlite3_column_blob(stmt, column);
        const int bytes = sqlite3_column_bytes(stmt, column);
        return QByteArray(static_cast<const char *>(p), bytes);
    }
    }
}

double toOleDate(const QDateTime &value)
{
    const qint64 days = oleEpoch.daysTo(value.date());
    const double frac = value.time().msecsSinceStartOfDay() / msPerDay;
    // Before the zero date the time is subtracted: 1899-12-29 06:00 is day -1 and becomes -1.25.
    return days >= 0 ? double(days) + frac : double(days) - frac;
}

QDateTime fromOleDate(double v)
{
    // The whole part gives the day and the size of the fraction gives the time, so -1.25 is 06:00
    // on 1899-12-29. Both 0.25 and -0.25 give 06:00 on the zero date.
    double whole = std::trunc(v);
    qint64 ms = qint64(std::llround(std::fabs(v - whole) * msPerDay));
    // Rounding to milliseconds can fill a whole day, which QTime cannot hold: 1.9999999999 rounds
    // to 86400000 ms and becomes day 2 at midnight.
    if (ms >= qint64(msPerDay)) {
        ms -= qint64(msPerDay);
        whole += v >= 0 ? 1 : -1;
    }
    return QDateTime(oleEpoch.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QString generalDateText(const QDateTime &value)
{
    const bool zeroDate = value.date() == oleEpoch;
    const QTime t = value.time();
    // Milliseconds count here though they are not printed, so half a second past midnight still
    // adds "0:00:00" to the date.
    const bool hasTime = t.msecsSinceStartOfDay() != 0;
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(t.hour())
                             .arg(t.minute(), 2, 10, QLatin1Char('0'))
                             .arg(t.second(), 2, 10, QLatin1Char('0'));
    if (zeroDate)
        return time; // the zero date is a time of day only, "0:00:00" at midnight
    const QString date = QStringLiteral("%1/%2/%3")
                             .arg(value.date().year(), 4, 10, QLatin1Char('0'))
                             .arg(value.date().month(), 2, 10, QLatin1Char('0'))
                             .arg(value.date().day(), 2, 10, QLatin1Char('0'));
    return hasTime ? date + QLatin1Char(' ') + time : date;
}

bool parseGeneralDate(const QString &text, QDateTime &out)
{
    // Groups 1 to 3 are the date and 4 to 6 the time. The pattern is static so that it is built
    // once.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(?:(\\d{1,4})[/-](\\d{1,2})[/"
                       "-](\\d{1,2}))?\\s*(?:(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    // Both halves are optional in the pattern, so blank text matches too and has to be refused by
    // the group lengths.
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(4) == 0))
        return false;
    QDate date = oleEpoch;
    if (m.capturedLength(1) > 0) {
        // The year is taken as written, so "24/1/5" is the year 24. QDate refuses days such as
        // 2024/2/30.
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!date.isValid())
            return false;
    }
    QTime time(0, 0);
    if (m.capturedLength(4) > 0) {
        // Missing seconds give an empty capture, which toInt reads as 0: "7:30" is 7:30:00.
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid())
            return false;
    }
    // out is written only on success; a failed call leaves the caller's value alone.
    out = QDateTime(date, time);
    return true;
}

// Tries the forms in turn: empty or Null, Date() and Now(), quoted text, Boolean words, number,
// and last the bare text. Literals are converted once here; the two date functions stay symbolic.
DefaultSpec parseDefault(const FieldDef &field)
{
    DefaultSpec spec;
    QString t = field.DefaultValue.trimmed();
    if (t.startsWith(QLatin1Char('=')))
        t = t.mid(1).trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0)
        return spec;
    if (t.compare(QLatin1String("Date()"), Qt::CaseInsensitive) == 0) {
        spec.kind = DefaultSpec::Today;
        return spec;
    }
    if (t.compare(QLatin1String("Now()"), Qt::CaseInsensitive) == 0) {
        spec.kind = DefaultSpec::Now;
        return spec;
    }
    QVariant literal;
    const QChar q = t.front();
    // At least two characters are needed so that a lone quote is not taken as both ends. A doubled
    // quote inside stands for one: 'it''s' gives it's.
    if (t.size() >= 2 && (q == QLatin1Char('"') || q == QLatin1Char('\'')) && t.back() == q) {
        QString inner = t.mid(1, t.size() - 2);
        inner.replace(QString(2, q), QString(q));
        literal = inner;
    } else if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
               t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0) {
        literal = true;
    } else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
               t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0) {
        literal = false;
    } else {
        // Unquoted digits are a number first, so 007 in a Text field becomes "7"; quotes keep it
        // as written.
        bool ok = false;
        const double d = t.toDouble(&ok);
        literal = ok ? QVariant(d) : QVariant(t);
    }
    spec.kind = DefaultSpec::Value;
    // Whatever the conversion raised, the caller sees one error: 300 for a Byte field overflows
    // inside but leaves here as a conversion error. Text length is not checked.
    try {
        spec.value = toFieldValue(field, literal, false);
    } catch (const VbError &) {
        throw VbError(VbErr::DbDataTypeConversion);
    }
    return spec;
}

// Today and Now read the clock on each call, so one spec can serve many records. The result goes
// through toFieldValue, which lets a Text field take the date as text.
QVariant evaluateDefault(const DefaultSpec &spec, const FieldDef &field)
{
    switch (spec.kind) {
    case DefaultSpec::None:
        return field.Type == dbBoolean ? QVariant(false) : QVariant();
    case DefaultSpec::Value:
        return spec.value;
    case DefaultSpec::Today:
        return toFieldValue(field, QDateTime(QDate::currentDate(), QTime(0, 0)), false);
    case DefaultSpec::Now: {
        // Milliseconds are dropped so that the value holds no more than its general date text can
        // show.
        const QDateTime now = QDateTime::currentDateTime();
        return toFieldValue(
            field, QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second())),
            false);
    }
    }
    return {};
}

} // namespace dao::detail
