/*
 * Links a print item to its project and workbook, and turns project values into texts, numbers or
 * blanks in marker cells. Init has to come before the rest is used, because project(), sheet() and
 * the unit choices rely on what it stores; Term drops the pointers again. forEachRow walks a
 * system's detail rows and hands each to the caller's visitor with its section marks. nextPage
 * serves that walk both when it counts pages and when it writes them.
 */
#include "output/PrintItemBase.h"

#include "foundation/modPublic.h"
#include "grid/KeitouMeisaiRules.h"
#include "output/clsPelmoExBook.h"
#include "output/clsPrintItems.h"
#include "platform/Vb.h"
#include "platform/VbError.h"
#include "project/clsBukkenData.h"

#include <cstring>

void PrintItemBase::Init(clsPrintItems *items, clsPelmoExBook *book)
{
    m_items = items;
    m_book = book;
    m_project = &items->Project();
    // Both units are fixed here, so a change in the project takes effect at the next Init. With
    // mmH2O a pressure of 98.1 Pa is written as 10.
    m_mmH2O = m_project->AturyokuTaniBangou() == 1;
    m_lengthInMetres = m_project->KancyouTaniBangou() == 0;
    // 0 stands for no system read yet, so the first walk of a system with another number reads its
    // rows.
    m_rowsRead = 0;
}

void PrintItemBase::Term()
{
    m_items = nullptr;
    m_book = nullptr;
    m_project = nullptr;
}

std::vector<PrintItemBase::Step> PrintItemBase::Steps()
{
    // The step holds this item's pointer: it must run while the item lives, after Init and before
    // Term.
    return {[this] { SetData(); }};
}

void PrintItemBase::doSteps()
{
    // An error raised by one step leaves the later ones undone.
    for (const Step &step : Steps())
        step();
}

clsPelmoExBookSheet &PrintItemBase::sheet(const QString &name) const
{
    clsPelmoExBookSheet *found = m_book->Sheets()->FindByName(name);
    if (!found)
        throw VbError(VbErr::SubscriptOutOfRange, QStringLiteral("シート '%1' がありません。").arg(name));
    return *found;
}

QString PrintItemBase::pressureUnit() const
{
    return m_mmH2O ? QStringLiteral("[mmH2O]") : QStringLiteral("[Pa]");
}

QString PrintItemBase::pressurePerMetreUnit() const
{
    return m_mmH2O ? QStringLiteral("[mmH2O/ｍ]") : QStringLiteral("[Pa/ｍ]");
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

// The sheet and the header are used only when Output is set, so a counting walk may pass a null
// sheet.
void PrintItemBase::nextPage(clsPelmoExBookSheet *sheet, int32_t &Line, int32_t &Page, int32_t &Pages, bool Output,
                             const std::function<void()> &header)
{
    Line = 0;
    if (Output) {
        sheet->NewPage();
        // Raised before the header is written, because a header that prints the page number reads
        // this same variable.
        ++Page;
        header();
    } else {
        ++Pages;
    }
}

void PrintItemBase::forEachRow(int32_t K, const std::function<void(const SectionRow &)> &visit)
{
    clsBukkenData &b = project();
    // The system's rows are read with one statement, not one seek each, and
    // only once for the walk that counts its pages and the one that writes
    // them: the project keeps the copies while nothing writes to it.
    if (K != m_rowsRead) {
        b.ReadRowsOf(K);
        m_rowsRead = K;
    }
    const std::vector<frmMainGrid::KukanRow> rows = frmMainGrid::KukanRowsOf(b, K);
    // Row numbers start at 1, so slot 0 stays unused and M indexes both lists directly.
    std::vector<bool> labels(rows.size() + 1), subtotals(rows.size() + 1);
    for (int32_t M : frmMainGrid::KukanLabelRows(rows, 1))
        labels[size_t(M)] = true;
    for (int32_t M : frmMainGrid::SubtotalRows(rows))
        subtotals[size_t(M)] = true;
    SectionRow row;
    for (int32_t M = 1; M <= int32_t(rows.size()); ++M) {
        const frmMainGrid::KukanRow &marks = rows[size_t(M - 1)];
        if (!marks.hasRecord)
            continue;
        // Until they are overwritten below, the fields of row still describe the row visited
        // before, so this order matters. With a label on row 1 only, AfterLabel is false for row 1
        // and true from row 2 on.
        row.AfterLabel = row.AfterLabel || row.Label;
        // Must also precede the new marks. Rows marked A-B, A-B, A-C give true, false, true; M is
        // still 0 only for the first row visited.
        row.SectionStart = row.M == 0 || marks.start != row.Start || marks.end != row.End;
        row.M = M;
        row.Start = marks.start;
        row.End = marks.end;
        row.Label = labels[size_t(M)];
        row.Subtotal = subtotals[size_t(M)];
        visit(row);
    }
}

namespace {

// The text a format gave a figure, or the figure whole where the format's
// width did not hold it and gave the mark of a figure too wide.
QString whole(const QString &formatted, double value, const QString &pattern)
{
    return formatted.startsWith(u'<') ? vb::Format(value, pattern) : formatted;
}

} // namespace

QString PrintItemBase::figureText(double value, const QString &pattern)
{
    return whole(modPublic::FormatRight(value, pattern), value, pattern);
}

// Keeps 1024 slots, each holding the last value that hashed to it; a clash simply overwrites the
// slot. The pattern is not part of the hash, so one value asked for with two patterns in turn is
// formatted anew each time.
QString PrintItemBase::figureTextZeroBlank(double value, const QString &pattern) const
{
    constexpr size_t kSlots = 1024;
    if (m_formatted.empty())
        m_formatted.resize(kSlots);
    uint64_t bits = 0;
    // Comparing bit patterns instead of doubles lets a NaN match itself and keeps 0.0 apart from
    // -0.0.
    std::memcpy(&bits, &value, sizeof bits);
    Formatted &slot = m_formatted[size_t((bits ^ (bits >> 29) ^ (bits >> 47)) % kSlots)];
    uint64_t slotBits = 0;
    std::memcpy(&slotBits, &slot.value, sizeof slotBits);
    // An unused slot holds value 0 and no pattern, so it would seem to match a request for 0 with
    // an empty pattern; the last test makes such a request format its text.
    if (slotBits != bits || slot.pattern != pattern || slot.pattern.isEmpty()) {
        slot.value = value;
        slot.pattern = pattern;
        slot.text = whole(modPublic::FormatRightZeroBlank(value, pattern), value, pattern);
    }
    return slot.text;
}

QString PrintItemBase::lengthText(int32_t K, int32_t M, int32_t L) const
{
    const QString metres = QStringLiteral("##0.000");
    // A stored length is in mm: 1500 reads 1.500 in metres and 1500 in mm.
    QString T = m_lengthInMetres ? figureTextZeroBlank(L / 1000.0, metres)
                                 : figureTextZeroBlank(double(L), QStringLiteral("#####0"));
    if (T.trimmed().isEmpty())
        T = modPublic::HasLinkedItem(K, M, QStringLiteral("管")) ? modPublic::FormatRight(0.0, metres) : QString();
    return T;
}

void PrintItemBase::pressureOrEmpty(clsPelmoExBookSheet &sheet, int32_t marker, int32_t line, double pa) const
{
    // Tested before the unit is converted: in mmH2O the -1 would become about -0.102 and print as
    // a pressure.
    if (pa == -1)
        empty(sheet, marker, line);
    else
        number(sheet, marker, line, pressure(pa));
}

int32_t PrintItemBase::remarkLines(clsPelmoExBookSheet &sheet, int32_t marker, int32_t K, int32_t M, int32_t FirstRow,
                                   int32_t LastRow) const
{
    // The last argument is the number of lines on a page: rows 10 to 49 give 40.
    return sheet.MarkerTextRows(marker, project().Bikou(K, M), LastRow - FirstRow + 1);
}

void PrintItemBase::resistances(clsPelmoExBookSheet &sheet, const ResistanceMarkers &markers, int32_t K, int32_t M,
                                int32_t line, int32_t remarkLines, bool lengthShown, bool emptyWithoutLength,
                                bool computed)
{
    clsBukkenData &b = project();
    if (lengthShown)
        pressureOrEmpty(sheet, markers.TaniTeikou, line, computed ? b.TaniTeikou(K, M) : -1);
    else if (emptyWithoutLength)
        empty(sheet, markers.TaniTeikou, line);
    // Passing -1 for a row that is not computed makes pressureOrEmpty blank the cell without
    // reading the stored value.
    pressureOrEmpty(sheet, markers.Teikou, line, computed ? b.Teikou(K, M) : -1);
    sheet.MergeMarkerRows(markers.Bikou, line, remarkLines);
    text(sheet, markers.Bikou, line, b.Bikou(K, M));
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
