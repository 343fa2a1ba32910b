// What the four print item classes share: the collection, the workbook and
// the project they read, the pressure and length units of the project, and
// the ways a value reaches a marker cell.
#pragma once

#include "output/clsPelmoExBookSheet.h"

#include <QString>

#include <cstdint>
#include <functional>

class clsBukkenData;
class clsPelmoExBook;
class clsPrintItems;

class PrintItemBase
{
public:
    virtual ~PrintItemBase() = default;

    void Init(clsPrintItems *items, clsPelmoExBook *book);
    virtual void SetData() = 0;
    void Term();

protected:
    clsBukkenData &project() const { return *mProject; }
    clsPelmoExBook &book() const { return *mBook; }
    // The sheet of that name; error 9 when the workbook has none.
    clsPelmoExBookSheet &sheet(const QString &name) const;

    // The pressure unit: mmH2O when the project says so, else Pa.
    bool mmH2O() const { return mMmH2O; }
    // A pressure in Pa in the project's pressure unit.
    double pressure(double pa) const { return mMmH2O ? pa / 9.81 : pa; }
    // "[Pa]" or "[mmH2O]"; "[Pa/ｍ]" or "[mmH2O/ｍ]".
    QString pressureUnit() const;
    QString pressurePerMetreUnit() const;
    // Lengths in m (true) or mm.
    bool lengthInMetres() const { return mLengthInMetres; }

    // A number written as the number it is (15 significant digits).
    static void number(clsPelmoExBookSheet &sheet, int32_t marker, int32_t line, double value);
    // The number a formatted text reads as; an empty text empties the cell.
    static void numberText(clsPelmoExBookSheet &sheet, int32_t marker, int32_t line, const QString &text);
    static void text(clsPelmoExBookSheet &sheet, int32_t marker, int32_t line, const QString &value);
    static void empty(clsPelmoExBookSheet &sheet, int32_t marker, int32_t line) { text(sheet, marker, line, {}); }
    // The next page of a system: in the counting walk one more page; in the
    // writing walk a new page block with its header. The line starts again.
    static void nextPage(clsPelmoExBookSheet *sheet, int32_t &Line, int32_t &Page, int32_t &Pages, bool Output,
                         const std::function<void()> &header);
    // A system's name with "[page/pages]" when it takes more than one page.
    static QString pagedName(const QString &name, int32_t page, int32_t pages);
    // "定圧法", "等速度法" or `other`.
    static QString processName(int32_t process, const QString &other);

    clsPrintItems *mItems = nullptr;

private:
    clsPelmoExBook *mBook = nullptr;
    clsBukkenData *mProject = nullptr;
    bool mMmH2O = false;
    bool mLengthInMetres = true;
};
