#include "platform/ui/TextWrap.h"

#include <QFontMetrics>

namespace ui {
namespace {

bool isHiragana(QChar c)
{
    return c.unicode() >= 0x3041 && c.unicode() <= 0x309F;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000) || c == QLatin1Char('\t');
}

// Marks that close what stands before them: no line starts with one.
bool isClosing(QChar c)
{
    static const QString marks = QStringLiteral("、。，．・：；？！ー～）」』】〕〉》］｝)]},.:;?!%"
                                                "ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ々ゝゞヽヾ");
    return marks.contains(c);
}

// Marks that open what follows them: no line ends with one.
bool isOpening(QChar c)
{
    static const QString marks = QStringLiteral("（「『【〔〈《［｛([{");
    return marks.contains(c);
}

// Marks after which a line may end.
bool endsPhrase(QChar c)
{
    static const QString marks = QStringLiteral("、。，．？！）」』】〕〉》］｝");
    return marks.contains(c);
}

} // namespace

bool mayBreakBefore(const QString &text, qsizetype i)
{
    if (i <= 0 || i >= text.size())
        return false;
    const QChar before = text[i - 1];
    const QChar after = text[i];
    if (isBlank(after))
        return false; // the blank stays on the line it ends
    if (isClosing(after) || isOpening(before))
        return false;
    if (isBlank(before) || endsPhrase(before) || isOpening(after))
        return true;
    return isHiragana(before) && !isHiragana(after);
}

QStringList wrapText(const QString &text, const QFontMetrics &metrics, int maxWidth)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QStringList lines;
    for (const QString &paragraph : normalised.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        while (metrics.horizontalAdvance(rest) > maxWidth) {
            // The last phrase end that still fits; without one, the most
            // characters that fit (at least one, so that the loop ends).
            qsizetype fits = 1;
            while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= maxWidth)
                ++fits;
            qsizetype cut = fits;
            while (cut > 0 && !mayBreakBefore(rest, cut))
                --cut;
            if (cut == 0) {
                cut = fits;
                // Never between the two halves of a character.
                if (cut < rest.size() && rest[cut].isLowSurrogate())
                    cut = cut > 1 ? cut - 1 : cut + 1;
            }
            // A blank at a break stays at the end of its line, where it
            // takes no room that shows, so that the lines joined again give
            // the text back.
            lines << rest.left(cut);
            rest = rest.mid(cut);
        }
        lines << rest;
    }
    return lines;
}

} // namespace ui
