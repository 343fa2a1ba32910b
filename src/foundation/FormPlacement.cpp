#include "foundation/FormPlacement.h"

#include "foundation/modUtilityConvert.h"
#include "platform/Vb.h"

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
    const QStringList parts = text.split(QLatin1Char(','));
    int32_t fields[5] = {};
    for (qsizetype n = 0; n < 5 && n < parts.size(); ++n) {
        const std::optional<double> number = modUtilityConvert::LeadingNumber(parts[n]);
        if (!number || !(std::abs(*number) <= largest))
            return std::nullopt;
        fields[n] = vb::CLng(*number);
    }
    Placement p;
    p.rect = QRect(fields[0], fields[1], fields[2], fields[3]);
    p.state = fields[4];
    return p;
}

QScreen *ScreenFor(const QRect &rect)
{
    QScreen *best = nullptr;
    qint64 bestArea = 0;
    const auto screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const QRect shared = screen->geometry().intersected(rect);
        const qint64 area = shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

} // namespace FormPlacement
