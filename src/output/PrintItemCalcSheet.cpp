/*
 * Fills the resistance calculation sheets system by system, writing values at the numbered markers
 * of copies of a template sheet. Steps lists the work: find the template and its page bounds,
 * write each system, remove the template. These steps share the template, the current sheet and
 * the counters, so they must run in that order. SetData_Keitou walks a system's rows twice through
 * SetData_Meisai, first to count pages, because each header shows the page total, then to write
 * them. The writing walk also adds up the section subtotals that SetData_Goukei prints at the end.
 */
#include "output/PrintItemCalcSheet.h"

#include "calc/RowResults.h"
#include "calc/modKeisan.h"
#include "foundation/modPublic.h"
#include "output/clsPelmoExBook.h"
#include "output/clsPrintItems.h"
#include "platform/Vb.h"
#include "project/clsBukkenData.h"

#include <array>

namespace {

// Marker numbers of the sheet.
enum : int32_t {
    // These numbers must agree with the markers in the template. mKukan gives the first detail row
    // of a page and mLastLine the last; detail cells are reached by marker plus a line offset from
    // 0.
    mProcess = 1, mName = 2,
    mUnitDouatu = 11, mUnitTani = 12, mUnitLength = 13, mUnitTeikou = 14, mUnitKukan = 15,
    mKukan = 21, mMeisyou = 23, mFuuryou = 24, mFuusoku = 25, mCyokkei = 26, mHaba = 27, mTimes = 28,
    mTakasa = 29, mDouatu = 30, mKeisuu = 31, mTaniTeikou = 32, mKancyou = 33, mTeikou = 34,
    mKukanKei = 35, mBikou = 36, mLastLine = 90,
    mTotalUnits1 = 101, mTotalUnits2 = 102, mTotalUnits3 = 103, mTotalUnits6 = 106, mTotalUnits7 = 107,
    mKukanGoukei = 111, mDuctTeikou = 113, mKuuchouki = 116, mSouTeikou = 117,
};

const QString kInt = QStringLiteral("#####0");

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Types whose width column shows the input item L in place of a size.
bool showsLengthAsWidth(const QString &symbol)
{
    // The whole symbol has to match; a type not listed here keeps its width and height columns.
    static const std::array<const char16_t *, 17> symbols = {
        u"平成10年H2_43a_BL_S", u"平成10年H2_43a_BL_D", u"平成10年H2_43a_BL_T", u"平成10年H2_43a_BL_K",
        u"平成10年H2_45_BL_S",  u"平成10年H2_45_BL_D",  u"平成18年H2_41b_CL1",  u"平成18年H2_41b_CL2",
        u"平成18年H2_41b_CL3",  u"平成18年H2_41b_CL4",  u"平成18年H2_41b_CL5",  u"平成18年H2_41b_CL6",
        u"平成18年H2_41b_CL8",  u"平成18年H2_41b_CL10", u"平成18年H2_41c_TL13", u"平成18年H2_41c_TL19",
        u"平成18年H2_41c_TL25"};
    for (const char16_t *s : symbols)
        if (symbol == QString::fromUtf16(s))
            return true;
    return false;
}

} // namespace

void clsPrintItem抵抗計算書::SetData()
{
    doSteps();
}

std::vector<PrintItemBase::Step> clsPrintItem抵抗計算書::Steps()
{
    std::vector<Step> steps;
    // Building the list changes nothing in the workbook; the template is looked up only when this
    // step runs. The list of systems, however, is read while the steps are being built.
    steps.push_back([this] {
        m_model = &sheet(TemplateName);
        book().Sheets()->RemoveByName(QStringLiteral("抵抗計算書"));
        m_firstRow = m_model->MarkerRow(mKukan);
        m_lastRow = m_model->MarkerRow(mLastLine);
        // Starting the counters afresh lets the steps be built and run again for another output.
        m_onSheet = 0;
        m_done = 0;
        m_current = nullptr;
    });
    // K is captured by value because the step runs after this loop has ended.
    for (int32_t K : m_items->Systems())
        steps.push_back([this, K] { SetData_Keitou(K); });
    // Has to be last: new sheets are copied from the template, and both walks measure remarks on
    // it.
    steps.push_back([this] { book().Sheets()->Remove(m_model->Key()); });
    return steps;
}

void clsPrintItem抵抗計算書::SetData_Keitou(int32_t K)
{
    clsBukkenData &b = project();
    // A system without rows gets no page and is not counted in m_done, so it leaves no gap in the
    // sheet numbers.
    if (b.MeisaiSuu(K) == 0)
        return;
    const int32_t FirstRow = m_firstRow, LastRow = m_lastRow;
    KeitouMeisyou = b.KeitouMei(K);
    // Pages starts at 1 because nextPage counts only the breaks: two breaks make three pages.
    int32_t Pages = 1, Page = 1, Line = 0;
    KukanTeikouGoukei = 0;
    SetData_Meisai(nullptr, K, Line, FirstRow, LastRow, Page, Pages, false);

    Page = 1;
    // The counting walk left Line below the last row it placed; without this reset the writing
    // walk would start there and break its pages elsewhere.
    Line = 0;
    KukanTeikouGoukei = 0;
    // Up to five systems share a sheet. The fifth finds m_done and m_onSheet at 4 and renames the
    // sheet to "1-5"; the sixth finds 5, starts a new sheet named "6", and the seventh turns that
    // into "6-7". The test of m_done keeps the first system from using m_current while it is null.
    if (m_done > 0 && m_onSheet <= 4) {
        m_current->NewPage();
        m_current->setName(QStringLiteral("抵抗計算書 %1-%2").arg(m_done - m_onSheet + 1).arg(m_done + 1));
    } else {
        m_onSheet = 0;
        m_current = book().Sheets()->CopySheet(m_model->Key(), m_model->Key());
        m_current->setName(QStringLiteral("抵抗計算書 %1").arg(m_done + 1));
    }
    // Writes the header of the system's first page; those of later pages come from nextPage.
    SetData_Header(*m_current, K, Page, Pages, true);
    SetData_Meisai(m_current, K, Line, FirstRow, LastRow, Page, Pages, true);
    // Needs the writing walk to be finished, since that walk builds the total.
    SetData_Goukei(*m_current, K);
    ++m_onSheet;
    ++m_done;
}

void clsPrintItem抵抗計算書::SetData_Header(clsPelmoExBookSheet &sheet, int32_t K, int32_t Page, int32_t Pages,
                                       bool Output)
{
    if (!Output)
        return;
    clsBukkenData &b = project();
    text(sheet, mProcess, 0, processName(b.KeitouProcess(K), QString()));
    text(sheet, mName, 0, pagedName(b.KeitouMei(K), Page, Pages));
    for (int32_t marker : {mUnitDouatu, mUnitTeikou, mUnitKukan})
        text(sheet, marker, 0, pressureUnit());
    text(sheet, mUnitTani, 0, pressurePerMetreUnit());
    text(sheet, mUnitLength, 0, lengthInMetres() ? QStringLiteral("[ｍ]") : QStringLiteral("[mm]"));
}

void clsPrintItem抵抗計算書::SetData_Meisai(clsPelmoExBookSheet *sheet, int32_t K, int32_t &Line, int32_t FirstRow,
                                       int32_t LastRow, int32_t &Page, int32_t &Pages, bool Output)
{
    clsBukkenData &b = project();
    // Measured on the template's sheet in both walks, so that both break
    // the pages alike.
    clsPelmoExBookSheet &model = this->sheet(TemplateName);
    // Declared outside the visitor so that pageTest, which captures it by reference, sees the
    // lines of the row at hand.
    int32_t Lines = 1;
    // The row and the lines its remark takes stand on one page.
    const auto pageTest = [&] {
        if (FirstRow + Line + Lines - 1 > LastRow)
            nextPage(sheet, Line, Page, Pages, Output, [&] { SetData_Header(*sheet, K, Page, Pages, true); });
    };
    forEachRow(K, [&](const SectionRow &row) {
        Lines = remarkLines(model, mBikou, K, row.M, FirstRow, LastRow);
        if (row.Label) {
            // A blank line between sections.
            if (row.AfterLabel)
                ++Line;
            // A break sets Line back to 0, so the blank line just added is dropped and no page
            // opens with it.
            pageTest();
            if (Output)
                text(*sheet, mKukan, Line, row.Start + QStringLiteral("～") + row.End);
        } else {
            pageTest();
        }
        // Counting pages needs nothing of the row but its place.
        if (Output) {
            writeRow(*sheet, K, row.M, Line, Lines);
            // A section's subtotal stands on its first row.
            if (row.Subtotal)
                number(*sheet, mKukanKei, Line, pressure(b.TeikouKei(K, row.M)));
            // The total counts every section of the calculation, also one
            // that the grid shows inside the section before it (a row
            // without marks after marked ones): it is the system's total.
            if (row.SectionStart)
                KukanTeikouGoukei += b.TeikouKei(K, row.M);
        }
        // Advances in both walks, by the same measured lines, which keeps the page count and the
        // written pages in step.
        Line += Lines;
    });
}

void clsPrintItem抵抗計算書::writeRow(clsPelmoExBookSheet &sheet, int32_t K, int32_t M, int32_t Line, int32_t Lines)
{
    clsBukkenData &b = project();
    text(sheet, mMeisyou, Line, b.KyokubuTeikouMeisyou(K, M));

    // The values the row holds for nothing print as not entered (-1), as the
    // detail grid shows them: blank.
    const RowResults::Shown shown = RowResults::Of(b, K, M);
    const auto entered = [&](int32_t value) { return shown.entered ? value : -1; };

    const int32_t Q = entered(b.Fuuryou(K, M));
    if (Q == -1) {
        empty(sheet, mFuuryou, Line);
    } else {
        // The air volume is scaled by the system's ratio before formatting: 1000 at a ratio of 0.8
        // prints as 800.
        QString T = figureTextZeroBlank(Q * b.KeitouFuuryouHiritu(K), kInt);
        // A zero formats as blank. It is shown as 0 only when the item is linked; otherwise the
        // cell is emptied.
        if (isBlank(T) && modPublic::HasLinkedItem(K, M, QStringLiteral("Q")))
            T = modPublic::FormatRight(0.0, kInt);
        numberText(sheet, mFuuryou, Line, isBlank(T) ? QString() : T);
    }

    // Velocity and dynamic pressure stand only where the detail grid shows
    // them: a row that could not be computed (-1) or stands still prints
    // them blank, as on screen.
    if (shown.velocity)
        number(sheet, mFuusoku, Line, b.Fuusoku(K, M));
    else
        empty(sheet, mFuusoku, Line);

    if (shown.dynamicPressure)
        number(sheet, mDouatu, Line, pressure(b.Douatu(K, M)));
    else
        empty(sheet, mDouatu, Line);

    // Whether a size is a linked input item matters only for a size that is
    // not entered or zero, and is asked only then.
    const int32_t D = entered(b.DakutoSunpou_Cyokkei(K, M));
    const auto linkedD = [&] { return modPublic::HasLinkedItem(K, M, QStringLiteral("D")); };
    // A missing diameter empties the cell only when it is linked. A zero prints as 0 when linked,
    // and in the remaining cases the cell is left as it is.
    if (D == -1) {
        if (linkedD())
            empty(sheet, mCyokkei, Line);
    } else {
        QString T = figureTextZeroBlank(double(D), kInt);
        if (isBlank(T))
            T = linkedD() ? modPublic::FormatRight(0.0, kInt) : QString();
        if (!T.isEmpty())
            numberText(sheet, mCyokkei, Line, T);
    }

    writeSize(sheet, K, M, Line, shown.entered);

    const int32_t No = b.KyokubuTeikouBangou(K, M);
    QString symbol;
    bool kensetusyou = false;
    // The coefficient cell is touched only for a type that has a coefficient table; symbol and
    // kensetusyou merely receive the call's other results.
    if (!b.KeisuuTableName(No, symbol, kensetusyou).isEmpty()) {
        const double C = shown.resistance ? b.TeikouKeisuu(K, M) : -1;
        if (C == -1)
            empty(sheet, mKeisuu, Line);
        else
            number(sheet, mKeisuu, Line, C);
    }

    const int32_t L = entered(b.Kancyou(K, M));
    QString length;
    if (L != -1) {
        length = lengthText(K, M, L);
        if (!length.isEmpty())
            numberText(sheet, mKancyou, Line, length);
    } else if (modPublic::HasLinkedItem(K, M, QStringLiteral("管"))) {
        // Seven spaces are blank to the eye but not an empty string, so the call below still
        // treats the length as shown and writes the unit resistance beside the emptied cell.
        length = QString(7, QLatin1Char(' '));
        empty(sheet, mKancyou, Line);
    }
    // The first flag is true when a length text was set above. The false after it leaves the unit
    // resistance cell alone when there is no length.
    resistances(sheet, {mTaniTeikou, mTeikou, mBikou}, K, M, Line, Lines, !length.isEmpty(), false, shown.resistance);
}

void clsPrintItem抵抗計算書::writeSize(clsPelmoExBookSheet &sheet, int32_t K, int32_t M, int32_t Line, bool entered)
{
    clsBukkenData &b = project();
    const int32_t No = b.KyokubuTeikouBangou(K, M);
    int32_t W = entered ? b.DakutoSunpou_Haba(K, M) : -1;
    int32_t H = entered ? b.DakutoSunpou_Takasa(K, M) : -1;
    // Looks up an input value by item name. The indexes start at -1, and if either is still
    // negative after the search the result is -1, the same sign as a size not entered.
    const auto input = [&](const QString &item) {
        int32_t j = -1, i = -1;
        modKeisan::Get_NyuuryokuKoumokuIchi(No, item, j, i);
        return j < 0 || i < 0 ? -1.0 : b.KyokubuTeikouNyuuryokuchi(K, M, j, i);
    };
    if (No >= 1 && No <= 200) {
        const QString symbol = b.KeisanKigou_Kensetusyou(No);
        if (b.TableExists(QStringLiteral("抵抗_建設省_") + symbol)) {
            if (symbol == QStringLiteral("Z3_49")) {
                // This type takes both sides from its input items instead of the stored duct size;
                // a -1 passes on to side() as not entered.
                W = vb::CLng(input(QStringLiteral("W")));
                H = vb::CLng(input(QStringLiteral("H")));
            } else if (showsLengthAsWidth(symbol)) {
                const double L = input(QStringLiteral("L"));
                if (L == -1)
                    empty(sheet, mHaba, Line);
                else
                    numberText(sheet, mHaba, Line, figureText(L, kInt));
                // For these types the width column is all there is: no height and no sign are
                // written.
                return;
            }
        }
    }
    // Writes one side and returns its text so that the caller can decide on the sign. A missing
    // side that is linked empties its cell and returns spaces; one that is not linked leaves the
    // cell alone.
    const auto side = [&](int32_t value, const QString &item, int32_t marker) {
        const auto linked = [&] { return modPublic::HasLinkedItem(K, M, item); };
        if (value == -1) {
            if (!linked())
                return QString();
            empty(sheet, marker, Line);
            return QString(6, QLatin1Char(' '));
        }
        QString T = figureTextZeroBlank(double(value), kInt);
        if (isBlank(T))
            T = linked() ? modPublic::FormatRight(0.0, kInt) : QString();
        if (!T.isEmpty())
            numberText(sheet, marker, Line, T);
        return T;
    };
    // The sign stands between a width and a height: never beside a blank.
    const QString TW = side(W, QStringLiteral("W"), mHaba);
    const QString TH = side(H, QStringLiteral("H"), mTakasa);
    // 300 and 200 get the sign; 300 and an unlinked zero do not. A linked zero prints as 0, so it
    // counts as a side.
    if (!isBlank(TW) && !isBlank(TH))
        text(sheet, mTimes, Line, QStringLiteral("×"));
}

void clsPrintItem抵抗計算書::SetData_Goukei(clsPelmoExBookSheet &sheet, int32_t K)
{
    for (int32_t marker : {mTotalUnits1, mTotalUnits2, mTotalUnits3, mTotalUnits6, mTotalUnits7})
        text(sheet, marker, 0, pressureUnit());
    // The total was added up in Pa and is converted once here. In mmH2O, ducts of 98.1 Pa and a
    // unit of 49.05 Pa print as 10 and 5, with 15 as their sum.
    const double ducts = pressure(KukanTeikouGoukei);
    const double unit = pressure(project().KuuchoukiTeikou(K));
    number(sheet, mKukanGoukei, 0, ducts);
    number(sheet, mDuctTeikou, 0, ducts);
    number(sheet, mKuuchouki, 0, unit);
    number(sheet, mSouTeikou, 0, ducts + unit);
}
