// The detail grid's edit commit: a cell that starts being edited gets its
// editing form, a cell whose edit ends is validated, stored in the project,
// fed into the row's input item, recalculated through the hidden fitting
// dialog, and shown again with its row's locks, the section labels, the
// subtotals and the total.
//
// A value the grid refuses (out of range, unknown type) is never stored:
// the row is redisplayed from storage, so the cell shows its previous value.
#include "shell/frmMain.h"

#include "calc/modKeisan.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/modPublic.h"
#include "grid/clsEditSpread.h"
#include "platform/Vb.h"
#include "platform/spread/Spread.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MsgBox.h"
#include "project/clsBukkenData.h"
#include "shell/frmMain_GridRules.h"

#include <QAction>
#include <QComboBox>

using namespace frmMainGrid;

namespace {

bool isDrawingType(clsBukkenData *b)
{
    return b->EditTypeID() == 1;
}

// The text with trailing blanks removed.
QString rtrim(const QString &text)
{
    return vb::RTrim(text);
}

// Stored value rounded to a whole number, halves to the even neighbour.
int32_t wholeNumber(double value)
{
    return vb::CLng(value);
}

// The calculation's rounding to 0.01, by formatting and reading back.
double round2(double value)
{
    return vb::Val(vb::Format(value, QStringLiteral("###0.00")));
}

// The grid's property cursor kept across a handler: the edit-mode event
// also ends edits that the grid's own actions began (making another cell
// active), and those actions go on with the cursor they were given.
class CursorKeeper
{
public:
    explicit CursorKeeper(spread::Spread *grid)
        : m_grid(grid), m_col(grid->Col()), m_row(grid->Row()), m_col2(grid->Col2()), m_row2(grid->Row2()),
          m_block(grid->BlockMode())
    {
    }
    ~CursorKeeper()
    {
        m_grid->setCol(m_col);
        m_grid->setRow(m_row);
        m_grid->setCol2(m_col2);
        m_grid->setRow2(m_row2);
        m_grid->setBlockMode(m_block);
    }
    CursorKeeper(const CursorKeeper &) = delete;
    CursorKeeper &operator=(const CursorKeeper &) = delete;

private:
    spread::Spread *m_grid;
    int32_t m_col, m_row, m_col2, m_row2;
    bool m_block;
};

} // namespace

void frmMain::ssKeitouMeisai_EditMode(int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade)
{
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    const CursorKeeper keep(ss);
    clsesKeitouMeisai->EditMode(Mode, 0, 0);
    const bool ended = Mode == 0;
    for (QAction *item : {mnuEditCut, mnuEditCopy, mnuEditPaste, mnuEditInsert, mnuEditDelete})
        item->setEnabled(ended);

    const int32_t K = cmbKeitou->currentIndex() + 1;
    const int32_t M = Row;

    // Case A: the editing a double click would start after the fitting dialog.
    if (!ended && DblClickFlg) {
        DblClickFlg = false;
        ss->setEditMode(false);
        return;
    }

    if (!ended) {
        // Case B: editing starts.
        if (isDrawingType(b) && Col >= Col::KukanStart && Col <= Col::SyuruiBangou) {
            ss->setEditMode(false);
            AskAisomeZu();
            UpdateCommandStates(Col, Row, false);
            return;
        }
        HenshuuMaeText = ss->GetText(Col, Row);
        if (Col == Col::Kara || Col == Col::SyuruiBangou || (Col >= Col::Fuuryou && Col <= Col::TeikouKei)) {
            ss->setBlockMode(false);
            ss->setCol(Col);
            ss->setRow(Row);
            ss->setTypeHAlign(spread::HAlign::Right);
        }
        const int32_t lengthUnit = b->KancyouTaniBangou();
        const int32_t pressureUnit = b->AturyokuTaniBangou();
        switch (Col) {
        case Col::SyuruiMeisyou:
            if (HenshuuMaeText.isEmpty()) {
                ss->setEditMode(false);
                return;
            }
            break;
        case Col::Fuuryou:
            ss->SetText(Col, Row, SizeEditText(b->Fuuryou(K, M)));
            break;
        case Col::Cyokkei:
            ss->SetText(Col, Row, SizeEditText(b->DakutoSunpou_Cyokkei(K, M)));
            break;
        case Col::Haba:
            ss->SetText(Col, Row, SizeEditText(b->DakutoSunpou_Haba(K, M)));
            break;
        case Col::Takasa:
            ss->SetText(Col, Row, SizeEditText(b->DakutoSunpou_Takasa(K, M)));
            break;
        case Col::Kancyou:
            ss->SetText(Col, Row, KancyouEditText(b->Kancyou(K, M), lengthUnit));
            break;
        case Col::Teikou:
            ss->SetText(Col, Row, TeikouEditText(b->Teikou(K, M), pressureUnit));
            break;
        default:
            break;
        }
        UpdateCommandStates(Col, Row, true);
        return;
    }

    if (!ChangeMade) {
        // Case C: the display form replaces the editing form.
        if (K >= 1) {
            KeitouMeisai_SetLock(K, M);
            BubunKoushin(K, M);
        }
        UpdateCommandStates(Col, Row, false);
        return;
    }

    // Case D: editing ended with a change.
    if (K < 1) {
        UpdateCommandStates(Col, Row, false);
        return;
    }
    CommitCell(K, M, Col);
    UpdateCommandStates(Col, Row, false);
}

void frmMain::CommitCell(int32_t K, int32_t M, int32_t Col)
{
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    const int32_t lengthUnit = b->KancyouTaniBangou();
    const int32_t pressureUnit = b->AturyokuTaniBangou();
    QString New = ss->GetText(Col, M);

    auto showTotals = [&] {
        modKeisan::Keisan_TeikouKei(K);
        Hyouji_Meisai_TeikouKei();
    };
    auto redisplayRow = [&] {
        KeitouMeisai_SetLock(K, M);
        BubunKoushin(K, M);
    };

    switch (Col) {
    case Col::KukanStart:
    case Col::KukanEnd:
        New = rtrim(New);
        if (New != HenshuuMaeText) {
            ss->SetText(Col, M, New);
            const bool start = Col == Col::KukanStart;
            if (!b->MeisaiUmu(K, M))
                b->EnsureMeisai(K, M, start ? New : QString(), start ? QString() : New);
            if (start) {
                b->setKukanStart(K, M, New);
                if (rtrim(ss->GetText(Col::KukanEnd, M)).isEmpty())
                    b->setKukanEnd(K, M, QString());
            } else {
                b->setKukanEnd(K, M, New);
                if (rtrim(ss->GetText(Col::KukanStart, M)).isEmpty())
                    b->setKukanStart(K, M, QString());
            }
            Kukan_Hikitugi(K, M);
            Hyouji_Kukan(M);
            KeitouMeisai_SetLock(K, M);
            showTotals();
        }
        break;
    case Col::Kara:
        if (New.isEmpty() && (!rtrim(ss->GetText(Col::KukanStart, M)).isEmpty() ||
                              !rtrim(ss->GetText(Col::KukanEnd, M)).isEmpty()))
            ss->SetText(Col, M, QStringLiteral("～"));
        break;
    case Col::SyuruiBangou: {
        const double value = modPublic::ValZenkaku(New);
        New = vb::Trim(vb::Str(value));
        ss->SetText(Col, M, New);
        const int32_t T = wholeNumber(value);
        bool accepted = false;
        bool beep = true;
        if (T >= 1 && T <= b->KyokubuTeikouSuu()) {
            accepted = !rtrim(b->SyuruiMeisyou(T)).isEmpty() && !b->AisomeZuSenyouFlag(b->Bunrui_ID2(T));
        } else if (T >= 201 && T <= 200 + b->KikiSuu()) {
            accepted = !b->KikiMeisyou(T).isEmpty();
        } else {
            beep = !vb::Trim(HenshuuMaeText).isEmpty();
        }
        if (!accepted) {
            if (beep)
                ui::Beep();
            ss->SetText(Col, M, HenshuuMaeText);
            New = HenshuuMaeText;
            break;
        }
        if (T == wholeNumber(vb::Val(HenshuuMaeText)) && !vb::Trim(HenshuuMaeText).isEmpty())
            break;
        frmKyokubuTeikouSettei &dialog = frmKyokubuTeikouSettei::instance();
        dialog.SetMeisai(K, M, T, !isDrawingType(b), QString());
        if (!b->MeisaiUmu(K, M)) {
            QString S, E;
            if (M > 1 && b->MeisaiUmu(K, M - 1)) {
                S = b->KukanStart(K, M - 1);
                E = b->KukanEnd(K, M - 1);
            }
            b->EnsureMeisai(K, M, S, E);
        }
        dialog.Kakutei();
        ss->SetText(Col::SyuruiMeisyou, M, b->KyokubuTeikouMeisyou(K, M));
        redisplayRow();
        showTotals();
        break;
    }
    case Col::SyuruiMeisyou:
        New = rtrim(New);
        if (New.isEmpty()) {
            ui::Beep();
            New = HenshuuMaeText;
        } else {
            b->setKyokubuTeikouMeisyou(K, M, New);
        }
        ss->SetText(Col, M, New);
        break;
    case Col::Zaishitu: {
        ss->setBlockMode(false);
        ss->setCol(Col);
        ss->setRow(M);
        int16_t entry = ss->TypeComboBoxCurSel();
        if (entry < 0) {
            entry = 0;
            ss->setTypeComboBoxCurSel(0);
        }
        if (b->KyokubuTeikouBangou(K, M) != 0) {
            b->setDakutoZaishituBangou(K, M, entry + 1);
            b->setDakutoZaishituMeisyou(K, M, b->ZaishituMeisyou(entry + 1));
        }
        redisplayRow();
        showTotals();
        break;
    }
    case Col::Fuuryou:
    case Col::Cyokkei:
    case Col::Haba:
    case Col::Takasa:
    case Col::Kancyou: {
        const double V = modPublic::ValZenkaku(New);
        if (!InRange(Col, V, lengthUnit, pressureUnit))
            ui::Beep();
        else
            SetMeisaiValue(K, M, Col, V);
        break;
    }
    case Col::Keisuu:
        // The coefficient is checked like the other numeric columns; an empty
        // cell gives the row back its calculated coefficient.
        if (vb::Trim(New).isEmpty()) {
            b->setTeikouKeisuuEditFlag(K, M, false);
        } else {
            const double V = modPublic::ValZenkaku(New);
            if (!InRange(Col, V, lengthUnit, pressureUnit)) {
                ui::Beep();
            } else if (V != b->TeikouKeisuu(K, M)) {
                b->setTeikouKeisuu(K, M, V);
                b->setTeikouKeisuuEditFlag(K, M, true);
            }
        }
        break;
    case Col::Teikou: {
        double V = modPublic::ValZenkaku(New);
        if (!InRange(Col, V, lengthUnit, pressureUnit)) {
            ui::Beep();
            break;
        }
        if (pressureUnit != 0)
            V = round2(V * 9.81);
        b->setTeikou(K, M, V);
        const int32_t T = b->KyokubuTeikouBangou(K, M);
        if (T >= 201 && T <= 300) {
            b->setKikiTeikou(T, V);
        } else if (T >= 1 && T <= 200) {
            int32_t j = -1, i = -1;
            modKeisan::Get_NyuuryokuKoumokuIchi(T, QStringLiteral("抵"), j, i);
            if (j >= 0 && i >= 0)
                b->setKyokubuTeikouNyuuryokuchi(K, M, j, i, V);
        }
        break;
    }
    case Col::Bikou:
        b->setBikou(K, M, New);
        break;
    default:
        break;
    }

    if (HenshuuMaeText == New) {
        BubunKoushin(K, M);
        return;
    }
    switch (Col) {
    case Col::Fuuryou:
    case Col::Cyokkei:
    case Col::Haba:
    case Col::Takasa:
    case Col::Keisuu:
    case Col::Kancyou: {
        const int32_t T = vb::CLng(vb::Val(ss->GetText(Col::SyuruiBangou, M)));
        frmKyokubuTeikouSettei &dialog = frmKyokubuTeikouSettei::instance();
        dialog.SetMeisai(K, M, T, b->EditTypeID() == 2, QString());
        dialog.Kakutei();
        redisplayRow();
        showTotals();
        break;
    }
    case Col::Teikou:
        redisplayRow();
        showTotals();
        break;
    default:
        break;
    }
}

void frmMain::SetMeisaiValue(int32_t K, int32_t M, int32_t Col, double Value)
{
    clsBukkenData *b = gBukkenData;
    double itemValue = Value;
    switch (Col) {
    case Col::Fuuryou:
        b->setFuuryou(K, M, wholeNumber(Value));
        break;
    case Col::Cyokkei:
        b->setDakutoSunpou_Cyokkei(K, M, wholeNumber(Value));
        break;
    case Col::Haba:
        b->setDakutoSunpou_Haba(K, M, wholeNumber(Value));
        break;
    case Col::Takasa:
        b->setDakutoSunpou_Takasa(K, M, wholeNumber(Value));
        break;
    default:
        if (b->KancyouTaniBangou() == 0)
            itemValue = Value * 1000;
        b->setKancyou(K, M, wholeNumber(itemValue));
        break;
    }
    const int32_t T = b->KyokubuTeikouBangou(K, M);
    if (T < 1 || T > 200)
        return;
    std::array<QString, 16> labels;
    for (int32_t j = 0; j < 4; ++j)
        for (int32_t i = 0; i < 4; ++i)
            labels[size_t(4 * j + i)] = b->NyuuryokuKoumoku(T, j, i, K, M);
    const int32_t item = LinkedItem(labels, Col == Col::Fuuryou || Col == Col::Cyokkei || Col == Col::Haba ||
                                                    Col == Col::Takasa
                                                ? Col
                                                : Col::Kancyou);
    if (item >= 0)
        b->setKyokubuTeikouNyuuryokuchi(K, M, item / 4, item % 4, itemValue);
}

void frmMain::AskAisomeZu()
{
    const QString first = vb::Trim(ssKeitouMeisai->GetText(Col::SyuruiBangou, 1)).isEmpty()
                              ? QStringLiteral("アイソメ図側が不完全のため、編集できません。")
                              : QStringLiteral("アイソメ図側で生成された明細行があるため、編集できません。");
    if (ui::MsgBox(first + QStringLiteral("\r\nアイソメ図に移りますか?"),
                   ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2) == ui::vbYes)
        mnuToolAisomeZu_Click();
}
