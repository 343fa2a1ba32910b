#include "output/PrintItemCover.h"

#include "platform/Vb.h"
#include "project/clsBukkenData.h"

namespace {
const QString kEraPattern = QStringLiteral("ggg e 年 m 月 d 日");
}

QString clsPrintItem表紙::DateText(int32_t dateClassID, const QString &year, const QString &month,
                                 const QString &day, const QDate &today)
{
    switch (dateClassID) {
    case 0: return vb::Format(today, kEraPattern);
    case 1: {
        // A stored date that reads as no date prints nothing rather than
        // stopping the cover.
        const QString stored = year + QLatin1Char('/') + month + QLatin1Char('/') + day;
        if (!vb::IsDate(stored))
            return {};
        return vb::Format(vb::CDate(stored), kEraPattern);
    }
    default: return {};
    }
}

void clsPrintItem表紙::SetData()
{
    clsBukkenData &b = project();
    clsPelmoExBookSheet &cover = sheet(QStringLiteral("表紙"));
    text(cover, 1, 0, b.Teisyutusaki());
    text(cover, 2, 0, b.BukkenName());
    text(cover, 3, 0,
         DateText(b.DateClassID(), b.InsatuDate(1), b.InsatuDate(2), b.InsatuDate(3), vb::Today().date()));
    text(cover, 4, 0, b.Jisyamei());
}
