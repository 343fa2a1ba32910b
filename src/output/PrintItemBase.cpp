#include "output/PrintItemBase.h"

#include "output/clsPelmoExBook.h"
#include "output/clsPrintItems.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

void PrintItemBase::Init(clsPrintItems *items, clsPelmoExBook *book)
{
    mItems = items;
    mBook = book;
    mProject = &items->Project();
    mMmH2O = mProject->AturyokuTaniBangou() == 1;
    mLengthInMetres = mProject->KancyouTaniBangou() == 0;
}

void PrintItemBase::Term()
{
    mItems = nullptr;
    mBook = nullptr;
    mProject = nullptr;
}

clsPelmoExBookSheet &PrintItemBase::sheet(const QString &name) const
{
    clsPelmoExBookSheet *found = mBook->Sheets()->FindByName(name);
    if (!found)
        throw VbError(VbErr::SubscriptOutOfRange, QStringLiteral("シート '%1' がありません。").arg(name));
    return *found;
}

QString PrintItemBase::pressureUnit() const
{
    return mMmH2O ? QStringLiteral("[mmH2O]") : QStringLiteral("[Pa]");
}

QString PrintItemBase::pressurePerMetreUnit() const
{
    return mMmH2O ? QStringLiteral("[mmH2O/ｍ]") : QStringLiteral("[Pa/ｍ]");
}

void PrintItemBase::number(clsPelmoExBookSheet &sheet, int32_t marker, int32_t line, double value)
{
    sheet.SetMarkerDouble(marker, line, 0, value);
}

void PrintItemBase::numberText(clsPelmoExBookSheet &sheet, int32_t marker, int32_t line, const QString &value)
{
    sheet.SetMarkerNumberText(marker, line, 0, value);
}

void PrintItemBase::text(clsPelmoExBookSheet &sheet, int32_t marker, int32_t line, const QString &value)
{
    sheet.SetMarkerValue(marker, line, 0, value);
}

void PrintItemBase::nextPage(clsPelmoExBookSheet *sheet, int32_t &Line, int32_t &Page, int32_t &Pages, bool Output,
                             const std::function<void()> &header)
{
    Line = 0;
    if (Output) {
        sheet->NewPage();
        ++Page;
        header();
    } else {
        ++Pages;
    }
}

QString PrintItemBase::pagedName(const QString &name, int32_t page, int32_t pages)
{
    if (pages <= 1)
        return name;
    return name + QStringLiteral(" [%1/%2]").arg(page).arg(pages);
}

QString PrintItemBase::processName(int32_t process, const QString &other)
{
    switch (process) {
    case 0: return QStringLiteral("定圧法");
    case 1: return QStringLiteral("等速度法");
    default: return other;
    }
}
