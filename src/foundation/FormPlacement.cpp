#include "foundation/FormPlacement.h"

#include "platform/Vb.h"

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

Placement FromText(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    const auto part = [&](int n) { return n < parts.size() ? vb::CLng(vb::Val(parts[n])) : 0; };
    Placement p;
    p.rect = QRect(part(0), part(1), part(2), part(3));
    p.state = part(4);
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
