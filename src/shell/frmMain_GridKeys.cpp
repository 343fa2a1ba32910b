// The detail grid's other events: the Enter key, the numeric key filters,
// cell changes, double clicks, the pop-up menu, the material column's
// drop-down width and the focus; the opening of the fitting dialog on a row;
// the handlers of the grid editing object that keep the project's rows in
// step with the grid; the deletion of whole rows; and the enabled states of
// every command for the active cell.
#include "shell/frmMain.h"

#include "calc/modKeisan.h"
#include "dialogs/EditCommands.h"
#include "fitting/frmKyokubuTeikouSettei.h"
#include "foundation/clsINIFile.h"
#include "foundation/modPublic.h"
#include "grid/KeitouMeisaiRules.h"
#include "grid/clsEditSpread.h"
#include "grid/modPublic_Controls.h"
#include "grid/modUtilityForm.h"
#include "platform/Vb.h"
#include "platform/VbError.h"
#include "platform/spread/Spread.h"
#include "platform/ui/Application.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/StatusBar.h"
#include "project/clsBukkenData.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

using namespace frmMainGrid;

namespace {

bool isDrawingType(clsBukkenData *b)
{
    return b->EditTypeID() == 1;
}

// Whether a project is open: the grid has rows to take input for.
bool projectOpen(const clsBukkenData *b)
{
    return b && b->IsOpen();
}

// The grid's operation mode set to read-only and back, its block options kept:
// this ends any selection drag the key or click began.
void resetOperationMode(spread::Spread *ss)
{
    const int16_t options = ss->SelectBlockOptions();
    ss->setOperationMode(spread::OperationMode::ReadOnly);
    ss->setOperationMode(spread::OperationMode::Normal);
    ss->setSelectBlockOptions(options);
}

} // namespace

void frmMain::ssKeitouMeisai_KeyDown(int16_t &KeyCode, int16_t Shift)
{
    if (KeyCode != spread::Key::Return)
        return;
    if (!projectOpen(gBukkenData)) {
        KeyCode = 0;
        return;
    }
    spread::Spread *ss = ssKeitouMeisai;
    const int32_t c = ss->ActiveCol();
    const int32_t r = ss->ActiveRow();
    KeyCode = 0;
    auto leave = [&] {
        bool cancel = false;
        ssKeitouMeisai_LeaveCell(c, r, ss->ActiveCol(), ss->ActiveRow(), cancel);
    };
    switch (c) {
    case Col::KukanStart:
    case Col::Kara:
        clsesKeitouMeisai->SetActiveCell(Col::KukanEnd, r);
        leave();
        break;
    case Col::SyuruiBangou:
        // A type number typed and confirmed with Enter goes to the fitting
        // dialog instead of into the row: 閉じる makes the row complete with
        // it, and Escape leaves the row as it was before the number was
        // typed (committed first, it made a row of the new type whose
        // choices and inputs were missing).
        TypedTypeToDialog = ss->EditMode();
        resetOperationMode(ss);
        ShowKyokubuTeikouSettei();
        TypedTypeToDialog = false;
        break;
    case Col::SyuruiMeisyou:
        if (!ss->EditMode())
            ShowKyokubuTeikouSettei();
        break;
    case Col::Zaishitu:
        if (!ss->EditMode() && ss->GetText(Col::Zaishitu, r).isEmpty()) {
            ss->ShowComboList();
            break;
        }
        modPublic::MoveNextUnlockCell(ss);
        leave();
        break;
    default:
        modPublic::MoveNextUnlockCell(ss);
        leave();
        break;
    }
}

void frmMain::ssKeitouMeisai_KeyPress(int16_t &KeyAscii)
{
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    if (!projectOpen(b)) {
        KeyAscii = 0;
        return;
    }
    // In a drawing-type project the section marks and the type come from the
    // drawing, and their cells are locked: typing there starts an edit as a
    // double click does, and gets the same answer instead of nothing.
    if (KeyAscii >= 32 && isDrawingType(b) && DrawingColumn(ss->ActiveCol()) && !ss->EditMode()) {
        KeyAscii = 0;
        AskAisomeZu();
        UpdateCommandStates(modPublic::kActiveCell, modPublic::kActiveCell, false);
        return;
    }
    const auto rule = NumericRuleOf(ss->ActiveCol(), b->KancyouTaniBangou(), b->AturyokuTaniBangou());
    if (!rule)
        return;
    modPublic::GridNumKeyPress(ss, KeyAscii, rule->format, rule->keyMinimum, rule->keyMaximum, true);
}

void frmMain::ssKeitouMeisai_LeaveCell(int32_t Col, int32_t Row, int32_t NewCol, int32_t NewRow, bool &Cancel)
{
    if (NewCol == -1 || NewRow == -1) {
        Cancel = true;
        return;
    }
    if (NewRow != Row)
        clsesKeitouMeisai->SetActiveTitle(NewCol, NewRow);
    UpdateCommandStates(NewCol, NewRow, false);
    DblClickFlg = false;
}

void frmMain::ssKeitouMeisai_DblClick(int32_t Col, int32_t Row)
{
    if (Row <= 0 || (Col != Col::SyuruiBangou && Col != Col::SyuruiMeisyou))
        return;
    ShowKyokubuTeikouSettei();
    spread::Spread *ss = ssKeitouMeisai;
    DblClickFlg = Col == ss->ActiveCol() && Row == ss->ActiveRow();
}

void frmMain::ssKeitouMeisai_RightClick(int16_t ClickType, int32_t Col, int32_t Row, int32_t MouseX,
                                        int32_t MouseY)
{
    if (ClickType != spread::ClickType::Release)
        return;
    if (!modPublic::SelectCellAtPoint(ssKeitouMeisai, *clsesKeitouMeisai, float(MouseX), float(MouseY)))
        return;
    // The pop-up items follow their menu items (frmMain::followEnabledState).
    UpdateCommandStates(modPublic::kActiveCell, modPublic::kActiveCell, false);
    mnuPopup->popup(QCursor::pos());
}

void frmMain::ssKeitouMeisai_ColWidthChange(int32_t Col1, int32_t Col2)
{
    spread::Spread *ss = ssKeitouMeisai;
    // The user dragged the column's edge: the width stays for the session,
    // and the remarks take up or give back the room.
    for (int32_t c = Col1; c <= Col2; ++c)
        m_draggedColWidths[c] = ss->ColWidth(c);
    FitTextColumns();
    if (Col1 != Col::Zaishitu)
        return;
    const bool narrower = ss->ColWidth(Col::Zaishitu) < ss->MaxTextColWidth(Col::Zaishitu);
    ss->setBlockMode(true);
    ss->setCol(Col::Zaishitu);
    ss->setCol2(Col::Zaishitu);
    ss->setRow(-1);
    ss->setRow2(-1);
    ss->setTypeComboBoxWidth(narrower ? 1 : 0);
    ss->setBlockMode(false);
}

void frmMain::ssKeitouMeisai_GotFocus()
{
    spread::Spread *ss = ssKeitouMeisai;
    if (!ss->isEnabled())
        return;
    const int16_t options = ss->SelectBlockOptions();
    ss->setOperationMode(spread::OperationMode::Normal);
    ss->setSelectBlockOptions(options);
    UpdateCommandStates(modPublic::kActiveCell, modPublic::kActiveCell, false);
}

void frmMain::ShowKyokubuTeikouSettei()
{
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    const int32_t K = cmbKeitou->currentIndex() + 1;
    int32_t M = ss->ActiveRow();
    if (K < 1 || M < 1)
        return;
    const bool drawing = isDrawingType(b);
    if (drawing && !b->MeisaiUmu(K, M)) {
        AskAisomeZu();
        return;
    }
    // A typed number that the dialog does not take shows the row's own
    // number again, as a refused commit of the cell does: the number stored,
    // which is the one committed when the dialog left the row by 前行 or 次行
    // before it was cancelled.
    const bool typed = TypedTypeToDialog && ss->GetText(Col::SyuruiBangou, M) != HenshuuMaeText;
    auto restoreTyped = [&] {
        if (!typed)
            return;
        const bool stored = b->MeisaiUmu(K, M);
        ss->SetText(Col::SyuruiBangou, M,
                    stored ? vb::Trim(modPublic::FormatRightZeroBlank(double(b->KyokubuTeikouBangou(K, M)),
                                                                      QStringLiteral("##0")))
                           : QString());
        if (stored)
            ss->SetText(Col::SyuruiMeisyou, M, b->KyokubuTeikouMeisyou(K, M));
        KeitouMeisai_SetLock(K, M);
        BubunKoushin(K, M);
    };
    const QString typeText = vb::Trim(ss->GetText(Col::SyuruiBangou, M));
    int32_t T = vb::CLng(modPublic::ValZenkaku(typeText));
    if (!typeText.isEmpty() && !b->IsValidKyokubuTeikouBangou(T)) {
        if (typed) {
            ui::Beep();
            restoreTyped();
        }
        return;
    }
    if (T == 0)
        T = 新規明細に対する種類番号選定処理(K, M);
    bool free = true;
    QString list;
    if (drawing) {
        const int32_t c = b->Bunrui_ID2(T);
        free = c >= 10 && c <= 13;
        if (free)
            list = QStringLiteral("10,11,12,13");
    }
    frmKyokubuTeikouSettei &dialog = frmKyokubuTeikouSettei::instance();
    dialog.setDataCheckMode(false);
    dialog.SetMeisai(K, M, T, free, list);
    modUtilityForm::PlaceDialog(&dialog, this, true);
    dialog.exec();
    if (!dialog.ReturnValue()) {
        restoreTyped();
        return;
    }
    M = ss->ActiveRow();
    const int32_t type = b->KyokubuTeikouBangou(K, M);
    ss->SetText(Col::SyuruiBangou, M, vb::Trim(vb::Format(type, QStringLiteral("##0"))));
    ss->SetText(Col::SyuruiMeisyou, M, b->KyokubuTeikouMeisyou(K, M));
    KeitouMeisai_SetLock(K, M);
    BubunKoushin(K, M);
    modKeisan::Keisan_TeikouKei(K);
    Hyouji_Meisai_TeikouKei();
    UpdateCommandStates(modPublic::kActiveCell, modPublic::kActiveCell, false);
}

void frmMain::DeleteMeisaiRows(bool Cut, int32_t ActiveRow, bool NoCheckFlg)
{
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    const int32_t K = cmbKeitou->currentIndex() + 1;
    // In a drawing-type project every row belongs to an object of the
    // drawing, which names it by its number: the grid changes the rows'
    // values, never which rows there are. Refused here too, not only by the
    // command states, so that no way of giving the command removes them.
    if (isDrawingType(b)) {
        ui::Beep();
        return;
    }
    const int32_t r = ActiveRow;
    const int32_t above = r > 1 ? r - 1 : r;
    const QString S = b->KukanStart(K, above);
    const QString E = b->KukanEnd(K, above);
    // The selected rows, read before the editing object removes them. A
    // selection of whole columns or of the sheet names no rows (-1): nothing
    // is cut or deleted, in the grid or in the project.
    const int32_t first = ss->SelBlockRow();
    const int32_t last = ss->SelBlockRow2();
    if (first < 1 || last < first) {
        ui::Beep();
        return;
    }
    const bool done = Cut ? clsesKeitouMeisai->Cut() : clsesKeitouMeisai->Delete(NoCheckFlg);
    if (!done)
        return;
    b->DeleteMeisai(K, first, last);
    if (b->MeisaiUmu(K, r) && b->KukanStart(K, r).isEmpty() && b->KukanEnd(K, r).isEmpty()) {
        b->setKukanStart(K, r, S);
        b->setKukanEnd(K, r, E);
    }
    UpdateCommandStates(modPublic::kActiveCell, modPublic::kActiveCell, false);
    Kukan_Hikitugi(K, r);
    Hyouji_Kukan(r);
    modKeisan::Keisan_TeikouKei(K);
    Hyouji_Meisai_TeikouKei();
}

void frmMain::UpdateCommandStates(int32_t Col, int32_t Row, bool Editing)
{
    clsBukkenData *b = gBukkenData;
    spread::Spread *ss = ssKeitouMeisai;
    if (Col == modPublic::kActiveCell)
        Col = ss->ActiveCol();
    if (Row == modPublic::kActiveCell)
        Row = ss->ActiveRow();
    const bool open = b && b->Database() != nullptr && !(Col == -1 && Row == -1);
    const bool selected = open && cmbKeitou->currentIndex() >= 0;
    QWidget *focus = QApplication::focusWidget();
    const bool gridActive = focus && (focus == ss || ss->isAncestorOf(focus));
    const bool grid = selected && ss->isEnabled() && gridActive && !Editing;
    const bool cell = grid && !modPublic::IsCellLocked(ss, Col, Row);
    const bool drawing = open && isDrawingType(b);
    const bool blockOfCells = clsesKeitouMeisai->SelType() == 0;

    // Only the menu items are set here: the toolbar buttons and the pop-up
    // items follow them (frmMain::followEnabledState).
    mnuFileSave->setEnabled(open);
    mnuFileSaveAs->setEnabled(open);
    mnuFileProperty->setEnabled(open);
    mnuFilePrint->setEnabled(open);
    mnuEditCopy->setEnabled(grid);
    mnuEditRowCopy->setEnabled(grid);
    mnuEditデータのチェック->setEnabled(selected);
    mnuEditKyokubuTeikou->setEnabled(grid);
    if (focus == cmbKeitou) {
        mnuEditCellEdit->setText(QStringLiteral("系統名の変更(&M)"));
        mnuEditCellEdit->setEnabled(true);
    } else {
        mnuEditCellEdit->setText(QStringLiteral("セルの編集(&M)"));
        mnuEditCellEdit->setEnabled(cell);
    }
    mnuToolKeitouTouroku->setEnabled(open);
    mnuToolReCalc->setEnabled(selected);
    mnuToolSettingUserMaterial->setEnabled(open);
    mnuToolオプション->setEnabled(open);
    // Whole rows picked by their row headers are cut, deleted and pasted as
    // rows: the active column, which the header click leaves where it was,
    // may be a locked one and must not disable them.
    const bool target = clsesKeitouMeisai->SelType() == 1 ? grid : cell;
    const bool cutDelete = target && (!drawing || blockOfCells);
    mnuEditCut->setEnabled(cutDelete);
    // The paste switches follow the clipboard as the paste command sets
    // them, so that text copied elsewhere is offered whatever was pasted
    // last (after whole rows, and after the buffer was emptied).
    const bool takesPaste = SelectionTakesPaste();
    if (!drawing)
        mnuEditPaste->setEnabled(target && takesPaste);
    else
        mnuEditPaste->setEnabled(takesPaste && cell && !clsesKeitouMeisai->EmptyCheck(Row));
    mnuEditInsert->setEnabled(grid && !drawing);
    mnuEditDelete->setEnabled(cutDelete);
    mnuEdit風量_サイズ_ダクト材質の一括変更->setEnabled(
        selected && Row >= 1 && !vb::Trim(ss->GetText(Col::SyuruiBangou, Row)).isEmpty());
    mnuToolAisomeZu->setEnabled(selected && drawing);

    const QString hint = QStringLiteral("編集した抵抗係数を計算値に戻す場合はセルを削除してください。");
    if (Col == Col::Keisuu && Row >= 1 && !modPublic::IsCellLocked(ss, Col, Row))
        stsbarMain->setPanelText(QStringLiteral("Message"), hint);
    else if (!stsbarMain->panelText(QStringLiteral("Message")).isEmpty())
        stsbarMain->setPanelText(QStringLiteral("Message"), QString());
}

bool frmMain::SelectionTakesPaste()
{
    clsEditSpread &es = *clsesKeitouMeisai;
    dialogs::PreparePaste(es);
    if (!es.IsPaste())
        return false;
    // The rows of a drawing-type project are the drawing's objects, named
    // by their numbers: only a block of cells takes a paste there, and only
    // of cells. Whole rows, columns or the sheet take none: neither the
    // program's own rows (which would replace or push down rows) nor text
    // from elsewhere (which would overwrite every cell of the rows, their
    // types included).
    if (projectOpen(gBukkenData) && isDrawingType(gBukkenData))
        return es.SelType() == 0 && es.BufType() == 0;
    return true;
}

// ---- handlers of the grid editing object --------------------------------------

void frmMain::clsesKeitouMeisai_BeforeDeleteCell(int32_t Col, int32_t Row, bool &Cancel)
{
    if (clsesKeitouMeisai->SelType() != 0)
        return;
    if (Col == Col::SyuruiMeisyou) {
        Cancel = true;
        return;
    }
    HenshuuMaeText = ssKeitouMeisai->GetText(Col, Row);
}

void frmMain::clsesKeitouMeisai_AfterDeleteCell(int32_t Col, int32_t Row)
{
    if (clsesKeitouMeisai->SelType() != 0)
        return;
    ssKeitouMeisai_EditMode(Col, Row, 0, true);
}

void frmMain::clsesKeitouMeisai_BeforePasteCell(int32_t Col, int32_t Row, int32_t BufX, int32_t BufY,
                                                bool &Cancel)
{
    if (clsesKeitouMeisai->BufType() != 0)
        return;
    // A pasted cell is committed as if typed. The name is never pasted over;
    // in a drawing-type project neither are the section marks and the type,
    // which the drawing decides and typing there does not store.
    if (Col == Col::SyuruiMeisyou || (isDrawingType(gBukkenData) && DrawingColumn(Col))) {
        Cancel = true;
        return;
    }
    HenshuuMaeText = ssKeitouMeisai->GetText(Col, Row);
}

void frmMain::clsesKeitouMeisai_AfterPasteCell(int32_t Col, int32_t Row)
{
    if (clsesKeitouMeisai->BufType() != 0)
        return;
    ssKeitouMeisai_EditMode(Col, Row, 0, true);
}

void frmMain::clsesKeitouMeisai_CopyExtData(int32_t Index, QString &ExtData)
{
    if (clsesKeitouMeisai->SelType() != 1)
        return;
    ExtData = gBukkenData->MeisaiToText(cmbKeitou->currentIndex() + 1, Index);
}

void frmMain::clsesKeitouMeisai_PasteExtData(int32_t Index, const QString &ExtData)
{
    if (clsesKeitouMeisai->BufType() != 1)
        return;
    gBukkenData->TextToMeisai(cmbKeitou->currentIndex() + 1, Index, ExtData);
}

void frmMain::clsesKeitouMeisai_PasteItemData(int32_t Index, int32_t ItemData, bool &Cancel)
{
    Cancel = true;
}

void frmMain::clsesKeitouMeisai_AfterInsert(int32_t Index)
{
    gBukkenData->InsertMeisai(cmbKeitou->currentIndex() + 1, Index);
}

void frmMain::connectGridEvents()
{
    spread::Spread *ss = ssKeitouMeisai;
    connect(ss, spread::Spread::editModeSignal(), this,
            ui::guarded([this](int32_t Col, int32_t Row, int16_t Mode, bool ChangeMade) {
                ssKeitouMeisai_EditMode(Col, Row, Mode, ChangeMade);
            }));
    connect(ss, &spread::Spread::ViewResize, this, ui::guarded([this] { FitTextColumns(); }));
    connect(ss, &spread::Spread::DblClick, this,
            ui::guarded([this](int32_t Col, int32_t Row) { ssKeitouMeisai_DblClick(Col, Row); }));
    connect(ss, &spread::Spread::LeaveCell, this,
            ui::guarded([this](int32_t Col, int32_t Row, int32_t NewCol, int32_t NewRow, bool &Cancel) {
                ssKeitouMeisai_LeaveCell(Col, Row, NewCol, NewRow, Cancel);
            }));
    connect(ss, &spread::Spread::KeyDown, this,
            ui::guarded([this](int16_t &KeyCode, int16_t Shift) { ssKeitouMeisai_KeyDown(KeyCode, Shift); }));
    connect(ss, &spread::Spread::KeyPress, this,
            ui::guarded([this](int16_t &KeyAscii) { ssKeitouMeisai_KeyPress(KeyAscii); }));
    connect(ss, &spread::Spread::RightClick, this,
            ui::guarded([this](int16_t ClickType, int32_t Col, int32_t Row, int32_t MouseX, int32_t MouseY) {
                ssKeitouMeisai_RightClick(ClickType, Col, Row, MouseX, MouseY);
            }));
    connect(ss, &spread::Spread::ColWidthChange, this,
            ui::guarded([this](int32_t Col1, int32_t Col2) { ssKeitouMeisai_ColWidthChange(Col1, Col2); }));
    connect(ss, &spread::Spread::GotFocus, this, ui::guarded([this] { ssKeitouMeisai_GotFocus(); }));
    // Rows picked by their headers (a click, Shift or Ctrl with a click, a
    // drag along the headers) change the selection without a cell change or
    // after it: Cut and Delete of a drawing-type project depend on whether
    // whole rows are selected, so the states follow every selection.
    connect(ss, &spread::Spread::SelChange, this, ui::guarded([this] {
                const bool editing = ssKeitouMeisai->EditMode();
                UpdateCommandStates(modPublic::kActiveCell, modPublic::kActiveCell, editing);
            }));

    clsEditSpread *es = clsesKeitouMeisai;
    connect(es, &clsEditSpread::BeforeDeleteCell, this, &frmMain::clsesKeitouMeisai_BeforeDeleteCell);
    connect(es, &clsEditSpread::AfterDeleteCell, this, &frmMain::clsesKeitouMeisai_AfterDeleteCell);
    connect(es, &clsEditSpread::BeforePasteCell, this, &frmMain::clsesKeitouMeisai_BeforePasteCell);
    connect(es, &clsEditSpread::AfterPasteCell, this, &frmMain::clsesKeitouMeisai_AfterPasteCell);
    connect(es, &clsEditSpread::CopyExtData, this, &frmMain::clsesKeitouMeisai_CopyExtData);
    connect(es, &clsEditSpread::PasteExtData, this, &frmMain::clsesKeitouMeisai_PasteExtData);
    connect(es, &clsEditSpread::PasteItemData, this, &frmMain::clsesKeitouMeisai_PasteItemData);
    connect(es, &clsEditSpread::AfterInsert, this, &frmMain::clsesKeitouMeisai_AfterInsert);

    connectHeaderEvents();
    installFittingLink();
}
