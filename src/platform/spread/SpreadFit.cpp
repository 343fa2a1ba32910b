// Fitting a grid column to the texts it shows: the widest texts of a number
// format over a range of values, and the width that shows them whole in the
// grid's font.
#include "platform/spread/Spread.h"

#include "platform/VbFormat.h"
#include "platform/spread/SpreadView.h"

#include <QFontMetrics>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace spread {

namespace {

constexpr int32_t kTwipsPerPixel = 15;

// The first section of a number format (the one positive values take), with
// its quoted and escaped literals left out.
QString digitPlaces(const QString &format)
{
    QString places;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u';')
            break;
        if (c == u'\\') {
            ++i;
        } else if (c == u'"') {
            const qsizetype end = format.indexOf(u'"', i + 1);
            i = end < 0 ? format.size() : end;
        } else if (c == u'0' || c == u'#' || c == u'.') {
            places += c;
        }
    }
    return places;
}

// The value whose whole part is `digits` times the digit d and whose six
// decimals are d too (the format rounds them to its own).
double repeatedDigit(int d, int digits)
{
    double v = 0;
    for (int i = 0; i < digits; ++i)
        v = v * 10 + d;
    return v + d * 0.111111;
}

} // namespace

double Spread::FormatMaximum(const QString &format)
{
    const QString places = digitPlaces(format);
    const qsizetype point = places.indexOf(u'.');
    const qsizetype whole = point < 0 ? places.size() : point;
    const qsizetype decimals = point < 0 ? 0 : places.size() - point - 1;
    return std::pow(10.0, double(whole)) - std::pow(10.0, -double(decimals));
}

QStringList Spread::WidestNumberTexts(const QString &format, double minimum, double maximum)
{
    if (minimum > maximum)
        std::swap(minimum, maximum);
    // Digits differ in width in some fonts, so each digit is tried; a value
    // beyond a bound is that bound, which is in range and as long as any.
    QList<double> values{minimum, maximum};
    const double largest = std::max(std::abs(minimum), std::abs(maximum));
    const int lengths = largest < 1 ? 1 : int(std::floor(std::log10(largest))) + 1;
    for (int digits = 1; digits <= lengths; ++digits)
        for (int d = 0; d <= 9; ++d) {
            const double v = repeatedDigit(d, digits);
            values << std::clamp(v, minimum, maximum);
            if (minimum < 0)
                values << std::clamp(-v, minimum, maximum);
        }
    QStringList texts;
    for (double v : values) {
        const QString text = vb::Format(v, format).trimmed();
        if (!texts.contains(text))
            texts << text;
    }
    return texts;
}

void Spread::FitColWidthToTexts(int32_t col, const QStringList &texts, int extraPixels)
{
    // Measured in the font the cells are painted and their shown texts are
    // cut in (ShownText).
    const QFontMetrics metrics(m_view ? m_view->viewport()->font() : font());
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    const int32_t needed = (widest + kCellTextInset + extraPixels) * kTwipsPerPixel;
    if (needed > ColWidth(col))
        setColWidth(col, needed);
}

void Spread::FitColWidthToNumbers(int32_t col, const QString &format, double minimum, double maximum)
{
    FitColWidthToTexts(col, WidestNumberTexts(format, minimum, maximum));
}

} // namespace spread
