// What the four print item classes share: the collection, the workbook and
// the project they read, the pressure and length units of the project, and
// the ways a value reaches a marker cell.
#pragma once

#include "output/clsPelmoExBookSheet.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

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

    // The item's work as steps done in order, so that an output can be made
    // a part at a time (the print preview does the next step between the
    // window's events): SetData as one step, unless the item writes a part
    // per system, which then takes a step of its own and SetData does the
    // steps.
    using Step = std::function<void()>;
    virtual std::vector<Step> Steps();

protected:
    clsBukkenData &project() const { return *m_project; }
    clsPelmoExBook &book() const { return *m_book; }
    // The sheet of that name; error 9 when the workbook has none.
    clsPelmoExBookSheet &sheet(const QString &name) const;

    // The pressure unit: mmH2O when the project says so, else Pa.
    bool mmH2O() const { return m_mmH2O; }
    // A pressure in Pa in the project's pressure unit.
    double pressure(double pa) const { return m_mmH2O ? pa / 9.81 : pa; }
    // "[Pa]" or "[mmH2O]"; "[Pa/ｍ]" or "[mmH2O/ｍ]".
    QString pressureUnit() const;
    QString pressurePerMetreUnit() const;
    // Lengths in m (true) or mm.
    bool lengthInMetres() const { return m_lengthInMetres; }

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
    // One detail row of a system as both sheets walk them: its row number,
    // its section marks, and its section as the detail grid shows it, so
    // that paper has the same sections as the screen: whether the row shows
    // the section's label (the first row of a run of equal marks, never
    // empty marks), whether it shows the section's subtotal, and whether a
    // row before it showed a label. Apart from these, whether the row begins
    // a section of the calculation (the system's first row, or marks that
    // differ from those of the row listed before it, so that a gap in the
    // row numbers never splits a section): the system's total is the sum of
    // the subtotals of those sections.
    struct SectionRow
    {
        int32_t M = 0;
        QString Start, End;
        bool Label = false;
        bool Subtotal = false;
        bool AfterLabel = false;
        bool SectionStart = false;
    };
    // Does the item's steps, one after the other.
    void doSteps();

    // System K's rows in list order, positions without a row left out.
    void forEachRow(int32_t K, const std::function<void(const SectionRow &)> &visit);

    // The text of a figure that a sheet reads back as the number it writes
    // (numberText): modPublic::FormatRight, except that a figure wider than
    // the format stays whole instead of turning into the entry boxes' mark
    // "<<<<<<", which reads as 0. The sheet prints the figure whole, shrunk
    // to fit, or marks it as too wide for its cell itself.
    static QString figureText(double value, const QString &pattern);
    // As figureText, blank for zero (modPublic::FormatRightZeroBlank),
    // remembered for the values met last: a long output formats the same
    // sizes, air volumes and lengths over and over, and formatting costs
    // more than the rest of writing a cell.
    QString figureTextZeroBlank(double value, const QString &pattern) const;

    // A row's length as the sheets show it: in m ("##0.000") or mm
    // ("#####0"), a zero length blank; a blank length of a row whose length
    // is a linked input item shows as 0.
    QString lengthText(int32_t K, int32_t M, int32_t L) const;
    // A pressure in the project's unit; -1 (not computed) as an empty cell.
    void pressureOrEmpty(clsPelmoExBookSheet &sheet, int32_t marker, int32_t line, double pa) const;
    // The lines a row takes for its remark at the marker: more than one when
    // the remark is too long for its row and prints over the lines below
    // (never more than the page's lines). A page counts them, so that no
    // page grows past its paper and each begins with its header.
    int32_t remarkLines(clsPelmoExBookSheet &sheet, int32_t marker, int32_t K, int32_t M, int32_t FirstRow,
                        int32_t LastRow) const;
    // A row's unit resistance (only beside a length that is shown; without
    // one, emptied or left alone), its resistance and its remark, over the
    // remark's lines. Without `computed` (a row whose inputs were never
    // entered) both resistances are blank.
    struct ResistanceMarkers
    {
        int32_t TaniTeikou, Teikou, Bikou;
    };
    void resistances(clsPelmoExBookSheet &sheet, const ResistanceMarkers &markers, int32_t K, int32_t M, int32_t line,
                     int32_t remarkLines, bool lengthShown, bool emptyWithoutLength, bool computed);

    // A system's name with "[page/pages]" when it takes more than one page.
    static QString pagedName(const QString &name, int32_t page, int32_t pages);
    // "定圧法", "等速度法" or `other`.
    static QString processName(int32_t process, const QString &other);

    clsPrintItems *m_items = nullptr;

private:
    clsPelmoExBook *m_book = nullptr;
    clsBukkenData *m_project = nullptr;
    bool m_mmH2O = false;
    bool m_lengthInMetres = true;
    int32_t m_rowsRead = 0; // the system whose rows forEachRow read last
    struct Formatted
    {
        double value = 0;
        QString pattern; // empty while the slot is unused
        QString text;
    };
    mutable std::vector<Formatted> m_formatted; // by a hash of the value
};
