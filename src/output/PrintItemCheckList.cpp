#include "output/PrintItemCheckList.h"

#include "calc/RowResults.h"
#include "foundation/modPublic.h"
#include "output/clsPelmoExBook.h"
#include "output/clsPrintItems.h"
#include "platform/Vb.h"
#include "project/clsBukkenData.h"

#include <algorithm>

namespace {

enum : int32_t {
    mKukan = 11, mMeisyou = 12, mInput = 13, mZaishitu = 14, mSodo = 15, mFuuryouMinus = 16, mFuuryouPlus = 17,
    mFuusoku = 18, mDouatu = 31, mKeisuu = 32, mTaniTeikou = 33, mKancyou = 34, mTeikou = 35, mKukanKei = 36,
    mBikou = 37, mLastLine = 90,
    mName = 200, mProcess = 201, mOndo = 202, mKuuchouki = 203, mUnitKuuchouki = 204, mUnitDouatu = 210,
    mUnitTani = 211, mUnitLength = 212, mUnitTeikou = 213, mUnitKukan = 214,
};

bool has(const QString &label, const char16_t *characters)
{
    for (const char16_t *c = characters; *c; ++c)
        if (label.contains(QChar(*c)))
            return true;
    return false;
}

// A gap of n blanks in the collected input text.
QString spacer(int n)
{
    return QLatin1Char('\n') + QString::number(n) + QLatin1Char('\v');
}

// The first size column (D) of each size group 1..3, and its "×" column.
constexpr int32_t kSizeBase[] = {0, 18, 22, 26};
constexpr int32_t kSizeTimes[] = {0, 21, 25, 29};

QString trimBlanks(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

void clsPrintItem入力チェック::SetData()
{
    doSteps();
}

std::vector<PrintItemBase::Step> clsPrintItem入力チェック::Steps()
{
    std::vector<Step> steps;
    clsBukkenData &b = project();
    const std::vector<int32_t> &systems = m_items->Systems();
    // Without a system that has rows the sheet would print as an empty form.
    if (std::none_of(systems.begin(), systems.end(), [&b](int32_t K) { return b.MeisaiSuu(K) > 0; })) {
        steps.push_back([this] { book().Sheets()->RemoveByName(QStringLiteral("入力チェックリスト")); });
        return steps;
    }
    steps.push_back([this] {
        m_list = &sheet(QStringLiteral("入力チェックリスト"));
        m_firstRow = m_list->MarkerRow(mKukan);
        m_lastRow = m_list->MarkerRow(mLastLine);
        m_prevK = 0;
    });
    for (int32_t K : m_items->Systems())
        steps.push_back([this, K] { SetData_Keitou(K); });
    return steps;
}

void clsPrintItem入力チェック::SetData_Keitou(int32_t K)
{
    clsBukkenData &b = project();
    if (b.MeisaiSuu(K) == 0)
        return;
    clsPelmoExBookSheet &list = *m_list;
    const int32_t FirstRow = m_firstRow, LastRow = m_lastRow;
    KeitouMeisyou = b.KeitouMei(K);
    int32_t Pages = 1, Page = 1, Line = 0;
    SetData_Meisai(nullptr, K, Line, FirstRow, LastRow, Page, Pages, false);
    Page = 1;
    Line = 0;
    if (K != m_prevK && m_prevK != 0)
        list.NewPage();
    m_prevK = K;
    SetData_Header(list, K, Page, Pages, true);
    SetData_Meisai(&list, K, Line, FirstRow, LastRow, Page, Pages, true);
}

void clsPrintItem入力チェック::SetData_Header(clsPelmoExBookSheet &sheet, int32_t K, int32_t Page, int32_t Pages,
                                        bool Output)
{
    if (!Output)
        return;
    clsBukkenData &b = project();
    text(sheet, mName, 0, pagedName(b.KeitouMei(K), Page, Pages));
    text(sheet, mProcess, 0, processName(b.KeitouProcess(K), QStringLiteral("－")));
    number(sheet, mOndo, 0, b.KazeOndo(K));
    number(sheet, mKuuchouki, 0, pressure(b.KuuchoukiTeikou(K)));
    for (int32_t marker : {mUnitKuuchouki, mUnitDouatu, mUnitTeikou, mUnitKukan})
        text(sheet, marker, 0, pressureUnit());
    text(sheet, mUnitTani, 0, pressurePerMetreUnit());
    text(sheet, mUnitLength, 0,
         QLatin1Char('[') + modPublic::GetTani(QStringLiteral("管"), !lengthInMetres(), false) + QLatin1Char(']'));
}

void clsPrintItem入力チェック::SetData_Kukan(clsPelmoExBookSheet *sheet, int32_t K, const SectionRow &row,
                                       int32_t Line, bool Output)
{
    if (!Output)
        return;
    if (row.Label)
        text(*sheet, mKukan, Line, row.Start + QStringLiteral("～") + row.End);
    if (row.Subtotal)
        number(*sheet, mKukanKei, Line, pressure(project().TeikouKei(K, row.M)));
}

void clsPrintItem入力チェック::SetData_Meisai(clsPelmoExBookSheet *sheet, int32_t K, int32_t &Line, int32_t FirstRow,
                                        int32_t LastRow, int32_t &Page, int32_t &Pages, bool Output)
{
    clsBukkenData &b = project();
    // Measured on the sheet in both walks, so that both break the pages alike.
    clsPelmoExBookSheet &list = this->sheet(QStringLiteral("入力チェックリスト"));
    int32_t PrevMaterial = 0;
    const auto pageBreak = [&] {
        nextPage(sheet, Line, Page, Pages, Output, [&] { SetData_Header(*sheet, K, Page, Pages, true); });
    };
    forEachRow(K, [&](const SectionRow &row) {
        const int32_t M = row.M;
        // The row and the lines its remark takes stand on one page.
        const int32_t Lines = remarkLines(list, mBikou, K, M, FirstRow, LastRow);
        if (row.Label) {
            if (FirstRow + Line + Lines > LastRow)
                pageBreak();
            else if (Line > 0)
                ++Line;
            PrevMaterial = 0;
        } else if (FirstRow + Line + Lines - 1 > LastRow) {
            // Also for the system's last row: a row below the last detail
            // line would stand outside the page block.
            pageBreak();
            PrevMaterial = 0;
        }
        SetData_Kukan(sheet, K, row, Line, Output);
        // Counting pages needs nothing of the row but its place.
        if (!Output) {
            Line += Lines;
            return;
        }
        text(*sheet, mMeisyou, Line, b.KyokubuTeikouMeisyou(K, M));

        // Only what the detail grid shows of the row: no material for a
        // type that asks for none, none of the values of a row whose inputs
        // were never entered, no velocity that is not a speed.
        const RowResults::Shown shown = RowResults::Of(b, K, M);
        const int32_t Mat = shown.material ? b.DakutoZaishituBangou(K, M) : 0;
        if (Mat != 0) {
            if (Mat == PrevMaterial) {
                text(*sheet, mZaishitu, Line, QStringLiteral("        〃"));
                text(*sheet, mSodo, Line, QStringLiteral("〃  "));
            } else {
                text(*sheet, mZaishitu, Line, b.DakutoZaishituMeisyou(K, M));
                number(*sheet, mSodo, Line, zettaiSodo(Mat));
            }
        }
        PrevMaterial = Mat;

        const int32_t No = b.KyokubuTeikouBangou(K, M);
        QString InputText;
        if (No >= 1 && No <= 200) {
            int32_t sizes = 0;
            for (int32_t j = 0; j <= 3; ++j) {
                for (int32_t i = 0; i <= 3; ++i) {
                    const QString Label = b.NyuuryokuKoumoku(No, j, i, K, M);
                    if (Label.isEmpty())
                        continue;
                    if (!has(Label, u"抵機;長管θ"))
                        sizes |= inputColumns(*sheet, K, M, j, i, Label, Line);
                    InputText += inputText(K, M, No, j, i, Label);
                }
            }
            // The sign stands between a width and a height, never beside a
            // diameter or a blank.
            for (int32_t group = 1; group <= 3; ++group)
                if ((sizes >> (4 * group) & 6) == 6)
                    text(*sheet, kSizeTimes[group], Line, QStringLiteral("×"));
        } else {
            const int32_t Q = shown.entered ? b.Fuuryou(K, M) : -1;
            for (int32_t marker : {mFuuryouMinus, mFuuryouPlus}) {
                if (Q == -1)
                    empty(*sheet, marker, Line);
                else
                    number(*sheet, marker, Line, Q);
            }
        }
        computedColumns(*sheet, K, M, Line, Lines, shown);
        if (!InputText.isEmpty())
            text(*sheet, mInput, Line, InputColumnText(InputText));
        Line += Lines;
    });
}

int32_t clsPrintItem入力チェック::inputColumns(clsPelmoExBookSheet &sheet, int32_t K, int32_t M, int32_t j, int32_t i,
                                         const QString &label, int32_t Line)
{
    const double Value = project().KyokubuTeikouNyuuryokuchi(K, M, j, i);
    const auto write = [&](int32_t marker) {
        if (Value == -1)
            empty(sheet, marker, Line);
        else
            number(sheet, marker, Line, Value);
    };
    const bool plus = label.contains(u'+'), minus = label.contains(u'-'), equals = label.contains(u'='),
               backslash = label.contains(u'\\');
    const QString symbol = modPublic::GetKigou(label);
    if (symbol == u"Q") {
        if (equals || backslash)
            return 0;
        if (plus)
            write(mFuuryouPlus);
        if (minus)
            write(mFuuryouMinus);
        return 0;
    }
    int32_t size = 0;
    if (symbol == u"D")
        size = 1;
    else if (symbol == u"W")
        size = 2;
    else if (symbol == u"H")
        size = 4;
    else
        return 0;
    const int32_t group = minus ? 1 : plus ? 2 : 3;
    if (group == 3 && backslash && !equals)
        return 0;
    write(kSizeBase[group] + size);
    return Value == -1 ? 0 : size << (4 * group);
}

QString clsPrintItem入力チェック::inputText(int32_t K, int32_t M, int32_t No, int32_t j, int32_t i, const QString &label)
{
    if (has(label, u"抵機管θ"))
        return {};
    const bool selection = label.contains(u';');
    const bool length = label.contains(u'長');
    bool shown = selection || length;
    if (!shown) {
        const QString symbol = modPublic::GetKigou(label);
        if (symbol == u"D" || symbol == u"W" || symbol == u"H")
            shown = label.contains(u'\\') && !has(label, u"*-=+");
        else if (symbol == u"N")
            shown = modPublic::Check_Kakudo(K, M, No);
        else
            shown = symbol != u"Q";
    }
    if (!shown)
        return {};
    QString out = QLatin1Char(' ') + modPublic::GetKoumokuMei(label) + QStringLiteral(": ");
    if (selection) {
        const QString chosen = modPublic::GetSentakuText(K, M, j, i, label);
        return out + (chosen == u"\n" ? spacer(3) : chosen);
    }
    const double Value = project().KyokubuTeikouNyuuryokuchi(K, M, j, i);
    if (Value == -1)
        out += spacer(7);
    else if (length && lengthInMetres())
        out += vb::Format(Value / 1000, QStringLiteral("##0.000"));
    else
        out += vb::Format(Value, QStringLiteral("###,##0"));
    return out + modPublic::GetTani(label, !lengthInMetres(), false);
}

double clsPrintItem入力チェック::zettaiSodo(int32_t material)
{
    auto found = m_sodo.find(material);
    if (found == m_sodo.end())
        found = m_sodo.emplace(material, project().ZettaiSodo(material)).first;
    return found->second;
}

void clsPrintItem入力チェック::computedColumns(clsPelmoExBookSheet &sheet, int32_t K, int32_t M, int32_t Line,
                                         int32_t Lines, const RowResults::Shown &shown)
{
    clsBukkenData &b = project();
    if (shown.velocity)
        number(sheet, mFuusoku, Line, b.Fuusoku(K, M));
    else
        empty(sheet, mFuusoku, Line);
    // Dynamic pressure and unit resistance stand in the pressure unit their
    // column headings name.
    if (shown.dynamicPressure)
        number(sheet, mDouatu, Line, pressure(b.Douatu(K, M)));
    else
        empty(sheet, mDouatu, Line);

    QString symbol;
    bool kensetusyou = false;
    const double C = shown.resistance ? b.TeikouKeisuu(K, M) : -1;
    if (!b.KeisuuTableName(b.KyokubuTeikouBangou(K, M), symbol, kensetusyou).isEmpty() && C != -1)
        number(sheet, mKeisuu, Line, C);
    else
        empty(sheet, mKeisuu, Line);

    const int32_t L = shown.entered ? b.Kancyou(K, M) : -1;
    bool lengthShown = false;
    if (L == -1) {
        empty(sheet, mKancyou, Line);
    } else {
        const QString T = lengthText(K, M, L);
        lengthShown = !T.isEmpty();
        numberText(sheet, mKancyou, Line, T);
    }
    resistances(sheet, {mTaniTeikou, mTeikou, mBikou}, K, M, Line, Lines, lengthShown, true, shown.resistance);
}

QString clsPrintItem入力チェック::InputColumnText(const QString &items)
{
    QString out = QStringLiteral("( ");
    QString T = trimBlanks(items);
    while (!T.isEmpty()) {
        const qsizetype lf = T.indexOf(u'\n');
        if (lf < 0) {
            out += T;
            break;
        }
        out += T.left(lf);
        const qsizetype vt = T.indexOf(u'\v', lf);
        const int n = vb::CLng(vb::Val(T.mid(lf + 1, (vt < 0 ? T.size() : vt) - lf - 1)));
        out += QString(n, QLatin1Char(' '));
        T = vt < 0 ? QString() : T.mid(vt + 1);
    }
    return out + QStringLiteral(" )");
}
