#include "platform/VbConvert.h"

#include "platform/VbDecimal.h"
#include "platform/VbError.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace vb {
namespace {

// Nearest whole number, an exact half to the even neighbour. Written out
// rather than left to the floating-point rounding mode, which others may set.
double roundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff > 0.5)
        return lower + 1;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

bool isValBlank(QChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n';
}

bool isDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

int digitValue(QChar ch, int radix)
{
    int v = -1;
    if (isDigit(ch))
        v = ch.unicode() - u'0';
    else if (ch >= u'A' && ch <= u'F')
        v = ch.unicode() - u'A' + 10;
    else if (ch >= u'a' && ch <= u'f')
        v = ch.unicode() - u'a' + 10;
    return v < radix ? v : -1;
}

// A hexadecimal or octal whole number as the original reads "&H" / "&O":
// values that fit 16 bits are 16-bit two's complement, those that fit 32 bits
// 32-bit two's complement.
double radixValue(uint64_t magnitude)
{
    if (magnitude <= 0xFFFF)
        return static_cast<int16_t>(static_cast<uint16_t>(magnitude));
    if (magnitude <= 0xFFFFFFFFu)
        return static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    throw VbError(VbErr::Overflow);
}

// Parses an ASCII decimal number ("-12.5e3") that the callers have checked.
// Overflow raises 6, underflow gives 0.
double parseDecimal(const std::string &ascii)
{
    double value = 0;
    const char *begin = ascii.data();
    const char *end = begin + ascii.size();
    if (*begin == '+')
        ++begin;
    const auto res = std::from_chars(begin, end, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Tell overflow from underflow by the decimal magnitude.
        long exponent = 0;
        const size_t e = ascii.find_first_of("eE");
        if (e != std::string::npos)
            exponent = std::strtol(ascii.c_str() + e + 1, nullptr, 10);
        const std::string mantissa = ascii.substr(0, e);
        const size_t point = mantissa.find('.');
        const std::string intPart = mantissa.substr(0, point);
        long magnitude = 0;
        const size_t firstNonZero = intPart.find_first_not_of("+-0");
        if (firstNonZero != std::string::npos) {
            magnitude = static_cast<long>(intPart.size() - firstNonZero);
        } else if (point != std::string::npos) {
            const size_t nz = mantissa.find_first_not_of('0', point + 1);
            magnitude = nz == std::string::npos ? -100000 : -static_cast<long>(nz - point - 1);
        }
        if (magnitude + exponent > 0)
            throw VbError(VbErr::Overflow);
        return 0;
    }
    return value;
}

// The full-text reading of CDbl; nullopt when the text is no number.
std::optional<double> parseNumberText(const QString &text)
{
    qsizetype i = 0;
    qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    while (n > i && (text[n - 1] == u' ' || text[n - 1] == u'\t'))
        --n;
    if (i >= n)
        return std::nullopt;

    if (text[i] == u'&' && i + 1 < n) {
        const QChar kind = text[i + 1].toUpper();
        const int radix = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (radix == 0)
            return std::nullopt;
        i += 2;
        if (i >= n)
            return std::nullopt;
        uint64_t magnitude = 0;
        for (; i < n; ++i) {
            const int v = digitValue(text[i], radix);
            if (v < 0)
                return std::nullopt;
            magnitude = magnitude * radix + v;
            if (magnitude > 0xFFFFFFFFu)
                throw VbError(VbErr::Overflow);
        }
        return radixValue(magnitude);
    }

    std::string ascii;
    if (text[i] == u'+' || text[i] == u'-')
        ascii.push_back(static_cast<char>(text[i++].unicode()));
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar ch = text[i];
        if (isDigit(ch)) {
            ascii.push_back(static_cast<char>(ch.unicode()));
            digits = true;
        } else if (ch == u',' && digits && !point) {
            // Group separators between digits of the whole part.
        } else if (ch == u'.' && !point) {
            ascii.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        ++i;
        ascii.push_back('e');
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ascii.push_back(static_cast<char>(text[i++].unicode()));
        bool expDigits = false;
        for (; i < n && isDigit(text[i]); ++i) {
            ascii.push_back(static_cast<char>(text[i].unicode()));
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    return parseDecimal(ascii);
}

QString exponentForm(const detail::Decimal &d)
{
    QString s = d.negative ? QStringLiteral("-") : QString();
    s += QLatin1Char(d.digits[0]);
    if (d.digits.size() > 1) {
        s += QLatin1Char('.');
        s += QLatin1StringView(d.digits.data() + 1, static_cast<qsizetype>(d.digits.size() - 1));
    }
    const int exponent = d.pointPos - 1;
    s += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    const int absExp = std::abs(exponent);
    if (absExp < 10)
        s += QLatin1Char('0');
    s += QString::number(absExp);
    return s;
}

QString plainForm(const detail::Decimal &d)
{
    QString s = d.negative ? QStringLiteral("-") : QString();
    const std::string whole = detail::integerDigits(d);
    const std::string fraction = detail::fractionDigits(d);
    s += whole.empty() ? QStringLiteral("0") : QString::fromLatin1(whole.data(), qsizetype(whole.size()));
    if (!fraction.empty()) {
        s += QLatin1Char('.');
        s += QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
    }
    return s;
}

QString numberText(double value, int significant)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    const detail::Decimal d = detail::toDecimal(value, significant);
    if (d.isZero())
        return QStringLiteral("0");
    const int exponent = d.pointPos - 1;
    if (exponent < -4 || exponent >= significant)
        return exponentForm(d);
    return plainForm(d);
}

QString strForm(QString s, bool notNegative)
{
    if (s.startsWith(QLatin1StringView("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1StringView("-0.")))
        s.remove(1, 1);
    return notNegative ? QLatin1Char(' ') + s : s;
}

} // namespace

int16_t CInt(double value)
{
    const double r = roundHalfEven(value);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw VbError(VbErr::Overflow);
    return static_cast<int16_t>(r);
}

int16_t CInt(const QString &text)
{
    return CInt(CDbl(text));
}

int32_t CLng(double value)
{
    const double r = roundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw VbError(VbErr::Overflow);
    return static_cast<int32_t>(r);
}

int32_t CLng(const QString &text)
{
    return CLng(CDbl(text));
}

float CSng(double value)
{
    const float f = static_cast<float>(value);
    if (std::isinf(f) && std::isfinite(value))
        throw VbError(VbErr::Overflow);
    return f;
}

double CDbl(const QString &text)
{
    const std::optional<double> value = parseNumberText(text);
    if (!value)
        throw VbError(VbErr::TypeMismatch);
    return *value;
}

bool IsNumeric(const QString &text)
{
    try {
        return parseNumberText(text).has_value();
    } catch (const VbError &) {
        return true; // a number, only too large
    }
}

double Int(double value)
{
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

double Val(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isValBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i < n && text[i] == u'&') {
        ++i;
        int radix = 8;
        if (i < n && (text[i] == u'H' || text[i] == u'h')) {
            radix = 16;
            ++i;
        } else if (i < n && (text[i] == u'O' || text[i] == u'o')) {
            ++i;
        }
        uint64_t magnitude = 0;
        for (;; ++i) {
            skipBlanks();
            if (i >= n)
                break;
            const int v = digitValue(text[i], radix);
            if (v < 0)
                break;
            magnitude = magnitude * radix + v;
            if (magnitude > 0xFFFFFFFFu)
                throw VbError(VbErr::Overflow);
        }
        return radixValue(magnitude);
    }

    std::string ascii;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        ascii.push_back(static_cast<char>(text[i].unicode()));
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (;; ++i) {
        skipBlanks();
        if (i >= n)
            break;
        const QChar ch = text[i];
        if (isDigit(ch)) {
            ascii.push_back(static_cast<char>(ch.unicode()));
            digits = true;
        } else if (ch == u'.' && !point) {
            ascii.push_back('.');
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        // The exponent counts only when digits follow it.
        std::string exponent = "e";
        qsizetype j = i + 1;
        auto skip = [&] {
            while (j < n && isValBlank(text[j]))
                ++j;
        };
        skip();
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent.push_back(static_cast<char>(text[j++].unicode()));
        for (;; ++j) {
            skip();
            if (j >= n || !isDigit(text[j]))
                break;
            exponent.push_back(static_cast<char>(text[j].unicode()));
        }
        if (exponent.size() > 1 && std::isdigit(static_cast<unsigned char>(exponent.back())))
            ascii += exponent;
    }
    const double value = parseDecimal(ascii);
    return value == 0 ? 0.0 : value; // no negative zero: "-0" reads as 0
}

QString CStr(double value)
{
    return numberText(value, 15);
}

QString CStr(float value)
{
    return numberText(value, 7);
}

QString CStr(int32_t value)
{
    return QString::number(value);
}

QString CStr(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString Str(double value)
{
    return strForm(CStr(value), !(value < 0));
}

QString Str(int32_t value)
{
    return strForm(CStr(value), value >= 0);
}

QString Hex(int16_t value)
{
    return QString::number(static_cast<uint16_t>(value), 16).toUpper();
}

QString Hex(int32_t value)
{
    return QString::number(static_cast<uint32_t>(value), 16).toUpper();
}

QString Hex(double value)
{
    return Hex(CLng(value));
}

} // namespace vb
