// The detail grid's edit commit: a cell that starts being edited gets its
// editing form; a cell whose edit ends with a change is committed by the
// grid's own rules (grid/KeitouMeisaiCommit.h), which store the value and
// recalculate the row through the hidden fitting dialog, and is shown again
// with its row's locks, the section labels, the subtotals and the total.
#include "shell/frmMain.h"

#include "calc/modKeisan.h"
#include "dialogs/SekkeiJouken.h"
#include "foundation/modPublic.h"
#include "grid/KeitouMeisaiCommit.h"
#include "grid/KeitouMeisaiRules.h"
#include "grid/clsEditSpread.h"
#include "platform/Vb.h"
#include "platform/spread/Spread.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/MsgBox.h"
#include "project/WriteGroup.h"
#include "project/clsBukkenData.h"
#include "shell/RowCalculator.h"

#include <QAction>
#include <QComboBox>

using namespace frmMainGrid;

namespace {

bool isDrawingType(clsBukkenData *b)
{
    return b->EditTypeID() == 1;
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
        if (isDrawingType(b) && DrawingColumn(Col)) {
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
    if (K < 1 || (Col == Col::SyuruiBangou && TypedTypeToDialog)) {
        UpdateCommandStates(Col, Row, false);
        return;
    }
    CommitCell(K, M, Col);
    UpdateCommandStates(Col, Row, false);
}

void frmMain::CommitCell(int32_t K, int32_t M, int32_t Col)
{
    spread::Spread *ss = ssKeitouMeisai;
    CellEdit edit;
    edit.col = Col;
    edit.typed = ss->GetText(Col, M);
    edit.before = HenshuuMaeText;
    edit.kukanStart = ss->GetText(Col::KukanStart, M);
    edit.kukanEnd = ss->GetText(Col::KukanEnd, M);
    edit.typeNumber = ss->GetText(Col::SyuruiBangou, M);
    if (Col == Col::Zaishitu) {
        ss->setBlockMode(false);
        ss->setCol(Col);
        ss->setRow(M);
        edit.listIndex = ss->TypeComboBoxCurSel();
    }
    RowCalculator::HiddenDialog calculation;
    CellCommit done;
    // The value and the row's recalculation are stored together or not at
    // all, so that the error can say the edit was not stored. When the disk
    // refuses it, the cell still shows what was typed; once the error is
    // told, the grid shows what the project holds, as after a row command.
    StoreAllOrNothing(
        *gBukkenData, QStringLiteral("セルの内容の保存"),
        [&] { done = frmMainGrid::CommitCell(*gBukkenData, K, M, edit, calculation); },
        [this] { m_showStoredAfterError = true; });

    if (done.text)
        ss->SetText(Col, M, *done.text);
    if (done.beep)
        ui::Beep();
    if (done.firstListEntry)
        ss->setTypeComboBoxCurSel(0);
    if (done.typeName)
        ss->SetText(Col::SyuruiMeisyou, M, *done.typeName);
    if (done.kukan) {
        Kukan_Hikitugi(K, M);
        Hyouji_Kukan(M);
        KeitouMeisai_SetLock(K, M);
    }
    if (done.row) {
        KeitouMeisai_SetLock(K, M);
        BubunKoushin(K, M);
    }
    if (done.totals) {
        modKeisan::Keisan_TeikouKei(K);
        Hyouji_Meisai_TeikouKei();
    }
    if (done.unchanged)
        BubunKoushin(K, M);
    // Said once the row shows its stored values again, so that nothing
    // refused is left in the cell while the message is up.
    if (done.outOfRange)
        modPublic::TellOutOfRange(done.outOfRange->first, done.outOfRange->second);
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
