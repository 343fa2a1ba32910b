// Numbers right-aligned in the byte width of their format, the key filter of
// numeric entry boxes, and numbers typed with full-width characters.
#include "foundation/modPublic.h"

#include "foundation/modUtilityConvert.h"
#include "platform/Cp932.h"
#include "platform/MsgBoxCall.h"
#include "platform/RangeMessage.h"
#include "platform/Vb.h"


#include <algorithm>

namespace modPublic {

namespace {

QString rightAligned(const QString &formatted, const QString &format)
{
    const int32_t width = AnsiLenB(format);
    const int32_t used = AnsiLenB(formatted);
    if (used > width)
        return QString(width, QLatin1Char('<'));
    return QString(width - used, QLatin1Char(' ')) + formatted;
}

bool isHalfWidthDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

} // namespace

QString FormatRight(const QVariant &value, const QString &format)
{
    return rightAligned(vb::Format(value, format), format);
}

QString FormatRight(double value, const QString &format)
{
    return rightAligned(vb::Format(value, format), format);
}

QString FormatRightZeroBlank(const QVariant &value, const QString &format)
{
    if (vb::Val(vb::Format(value)) == 0)
        return QString(AnsiLenB(format), QLatin1Char(' '));
    return FormatRight(value, format);
}

QString FormatRightZeroBlank(double value, const QString &format)
{
    return FormatRightZeroBlank(QVariant(value), format);
}

int16_t HalfWidthKey(int16_t keyAscii)
{
    if (keyAscii >= 0)
        return keyAscii;
    try {
        const QString narrow = vb::StrConv(vb::Chr(keyAscii), vb::Narrow);
        if (narrow.size() == 1 && cp932::charByteLength(narrow[0]) == 1)
            return vb::Asc(narrow);
    } catch (const VbError &) {
        return 0;
    }
    return keyAscii;
}

void NumKeyPress(const EntryState &box, int16_t &keyAscii, const QString &format, double minimum,
                 double maximum, bool checkRange)
{
    // A full-width key is typed as its half-width form ("５" as "5").
    keyAscii = HalfWidthKey(keyAscii);
    if (keyAscii == 0)
        return;
    if (minimum > maximum)
        std::swap(minimum, maximum);

    const QChar ch = keyAscii > 0 && keyAscii < 128 ? QChar(keyAscii) : QChar();
    if (isHalfWidthDigit(ch)) {
        if (!checkRange)
            return;
        const QString wouldBe = box.text.left(box.selStart) + ch + box.text.mid(box.selStart + box.selLength);
        // A text too long to read as a number (an overflow) is out of every
        // range. 0 always passes: it is where every number begins ("0.5",
        // or the first digit of a value that only reaches the minimum when
        // complete).
        const std::optional<double> value = modUtilityConvert::LeadingNumber(wouldBe);
        if (!value || (*value != 0 && (*value < minimum || *value > maximum)))
            keyAscii = 0;
        return;
    }
    if (ch == QLatin1Char('.')) {
        if (!format.contains(QLatin1Char('.')))
            keyAscii = 0;
        else if (box.text.contains(QLatin1Char('.')) && !box.selText().contains(QLatin1Char('.')))
            keyAscii = 0;
        return;
    }
    if (ch == QLatin1Char('-')) {
        if (minimum >= 0)
            keyAscii = 0;
        else if (!(box.text.isEmpty() || (box.selStart == 0 && box.selLength >= 1)))
            keyAscii = 0;
        return;
    }
    // Enter is swallowed so that the box does not beep; control keys pass.
    if (keyAscii >= 32 || keyAscii < 0 || keyAscii == 13)
        keyAscii = 0;
}

double ValZenkaku(const QString &text)
{
    // A text of half-width blanks, digits, signs and points up to its end
    // (or up to any other character) reads as it is: the number reading
    // passes over the blanks itself.
    qsizetype stop = 0;
    bool plain = true;
    for (; stop < text.size(); ++stop) {
        const QChar ch = text.at(stop);
        if (ch == QLatin1Char(' ') || isHalfWidthDigit(ch) || ch == QLatin1Char('-') || ch == QLatin1Char('.'))
            continue;
        plain = !(ch == QChar(0x3000) || (ch >= QChar(0xFF10) && ch <= QChar(0xFF19)) || ch == QChar(0xFF0D) ||
                  ch == QChar(0xFF0E));
        break;
    }
    if (plain)
        return vb::Val(stop == text.size() ? text : text.left(stop));

    QString prefix;
    bool wide = false;
    for (const QChar ch : text) {
        if (ch == QLatin1Char(' ') || ch == QChar(0x3000))
            continue;
        const bool narrow = isHalfWidthDigit(ch) || ch == QLatin1Char('-') || ch == QLatin1Char('.');
        const bool taken = narrow || (ch >= QChar(0xFF10) && ch <= QChar(0xFF19)) || ch == QChar(0xFF0D) ||
                           ch == QChar(0xFF0E);
        if (!taken)
            break;
        wide = wide || !narrow;
        prefix += ch;
    }
    // Only full-width characters need the conversion.
    return vb::Val(wide ? vb::StrConv(prefix, vb::Narrow) : prefix);
}

QString RangeMessage(double minimum, double maximum)
{
    return ui::rangeMessage(minimum, maximum);
}

void TellOutOfRange(double minimum, double maximum)
{
    ui::MsgBox(RangeMessage(minimum, maximum), ui::vbOKOnly | ui::vbExclamation);
}

} // namespace modPublic
