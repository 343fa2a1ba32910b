/*
 * Builds the refusal texts for number entries, joining the parts with + rather than through arg,
 * so that a % in a caption or a pasted text stays as it is.
 */
#include "platform/RangeMessage.h"

#include "platform/ShownText.h"

#include <utility>

namespace ui {

QString rangeMessage(double minimum, double maximum)
{
    if (minimum > maximum)
        std::swap(minimum, maximum);
    // A bound as the message writes it: "999.999", "0", "-99.9", never an
    // exponent or a trailing zero.
    const auto plain = [](double value) {
        QString text = QString::number(value, 'f', 10);
        // The ten decimals always bring a point, which keeps the zeros of the whole part: 100 goes
        // from "100.0000000000" to "100." and then "100".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        // A tiny negative such as -1e-12 rounds to "-0.0000000000" and arrives here as "-0".
        return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
    };
    return QStringLiteral("入力値が範囲外です。") + plain(minimum) + QStringLiteral("～") + plain(maximum) +
           QStringLiteral("の範囲で入力してください。");
}

QString unreadableNumberReason()
{
    return QStringLiteral("数字以外の文字、使えない符号や小数点、桁数の超過");
}

QString unreadableNumberMessage(const QString &caption, const QString &pasted)
{
    return QStringLiteral("貼り付けた値は、") + caption + QStringLiteral("に入る数値として読めないため（") +
           unreadableNumberReason() + QStringLiteral("）、貼り付けませんでした。\n") + caption +
           QStringLiteral("は元のままです。値を確かめてから、もう一度貼り付けてください。\n\n") +
           shown::quoted(pasted);
}

} // namespace ui
