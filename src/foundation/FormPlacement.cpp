#include "foundation/FormPlacement.h"

#include "foundation/modUtilityConvert.h"
#include "platform/Vb.h"

#include <QRegularExpression>

#include <cmath>

namespace FormPlacement {

QString ToText(const Placement &p)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(p.rect.left())
        .arg(p.rect.top())
        .arg(p.rect.width())
        .arg(p.rect.height())
        .arg(p.state);
}

std::optional<Placement> FromText(const QString &text)
{
    // Qt's largest window size (QWIDGETSIZE_MAX): within it, a corner plus a
    // size cannot overflow the rectangle's arithmetic either.
    constexpr double largest = (1 << 24) - 1;
    // A field the program wrote begins with its number; one that begins
    // with none ("", "NaN") reads as 0 to the leading-number reader.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?\\.?\\d"));
    const QStringList parts = text.split(QLatin1Char(','));
    int32_t fields[5] = {};
    for (qsizetype n = 0; n < 5; ++n) {
        const bool present = n < parts.size() && parts[n].contains(number);
        if (!present) {
            if (n < 4)
                return std::nullopt;
            continue;
        }
        const std::optional<double> value = modUtilityConvert::LeadingNumber(parts[n]);
        if (!value || !(std::abs(*value) <= largest))
            return std::nullopt;
        fields[n] = vb::CLng(*value);
    }
    if (fields[2] < 1 || fields[3] < 1)
        return std::nullopt;
    Placement p;
    p.rect = QRect(fields[0], fields[1], fields[2], fields[3]);
    p.state = fields[4];
    return p;
}

} // namespace FormPlacement
